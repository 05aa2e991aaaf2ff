#pragma once

#include <QMdiSubWindow>

#include <memory>

namespace marlinde {

class EditWindowHost;
class ZApp;
class ZMainFrame;
class ZOverView;
class ZOverview;

// The overview's MDI child frame: its title is the current directory's
// path, and closing it closes the main window, which ends the program.
class ZOverFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit ZOverFrame(ZOverView* view, QWidget* parent = nullptr);
    ~ZOverFrame() override;

    // The overview of the run, opened inside the main frame: its model, its
    // view and this frame, joined to the frame's menus, commands, description
    // line and activation; Statistics serves every window from here.
    static ZOverFrame* Open(ZMainFrame& frame, ZApp& app);

    ZOverView* view() const { return view_; }
    // The overview's model, when this frame made it (Open).
    ZOverview* model() const { return model_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ZOverView* view_;
    std::unique_ptr<ZOverview> model_;         // when the frame made it; outlives the view
    std::unique_ptr<EditWindowHost> editHost_; // the editing windows' place in the frame
};

} // namespace marlinde
