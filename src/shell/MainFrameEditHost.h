#pragma once

#include "editing/EditWindowHost.h"

class QMenu;
class QWidget;

namespace marlinde {

class ZMainFrame;

// The editing windows' place in the main frame: each goes into the frame's
// window area as a child with its menus (menu 2), its description shows in
// the frame's description line, and the frame pulls the page field and the
// source-line indicator from the active window.
class MainFrameEditHost : public EditWindowHost {
public:
    explicit MainFrameEditHost(ZMainFrame& frame, ZSchedule* schedule = nullptr)
        : frame_(frame), schedule_(schedule) {}

    void AddEditWindow(ZEditFrame& window) override;
    void ActivateEditWindow(ZEditFrame& window) override;
    void ActivateOverview() override;
    ZSchedule* Schedule() override { return schedule_; }
    void CommandStateChanged() override;
    void ShowDescription(const std::string& text) override;
    void ShowPageField(const std::string&) override {}
    void ShowSourceLine(const std::string&) override {}

private:
    QMenu* Menu(QWidget* parent, const char* title, std::initializer_list<int> ids,
                ZEditFrame& window);

    ZMainFrame& frame_;
    ZSchedule* schedule_;
};

} // namespace marlinde
