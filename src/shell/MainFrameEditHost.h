#pragma once

#include "editing/EditWindowHost.h"
#include "overview/SoftPageWalk.h"

#include <functional>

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
    explicit MainFrameEditHost(ZMainFrame& frame, ZSchedule* schedule = nullptr,
                               SoftPageWalk* softPages = nullptr)
        : frame_(frame), schedule_(schedule), softPages_(softPages) {}

    void AddEditWindow(ZEditFrame& window) override;
    void ActivateEditWindow(ZEditFrame& window) override;
    void ActivateOverview() override;
    ZSchedule* Schedule() override { return schedule_; }
    SoftPageWalk* SoftPages() override { return softPages_; }
    void ContinueSoftPageWalk(const ZSourceFile& from, bool forward) override;
    // The application's Next Soft Page: a walk from the beginning of the
    // schedule, opening the first file with soft page breaks at its first.
    void StartSoftPageWalk();
    void CommandStateChanged() override;
    void ShowDescription(const std::string& text) override;
    void PrintSelectionShown(ZSourceFile& file) override {
        if (showSelection)
            showSelection(file);
    }
    // How the overview shows a file's pages to print (set with the overview).
    std::function<void(ZSourceFile&)> showSelection;
    void ShowPageField(const std::string&) override {}
    void ShowSourceLine(const std::string&) override {}

private:
    QMenu* Menu(QWidget* parent, const char* title, std::initializer_list<int> ids,
                ZEditFrame& window);

    // Opens the step's file at its soft page break; at the end of the list
    // the message line says so and the overview comes to the front.
    void TakeSoftPageStep(const SoftPageWalk::Step& step);

    ZMainFrame& frame_;
    ZSchedule* schedule_;
    SoftPageWalk* softPages_;
};

} // namespace marlinde
