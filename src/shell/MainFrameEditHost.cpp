/*
 * Places editing windows in the main frame's window area, brings them or the overview to the
 * front, and carries out the steps of the walk over soft page breaks. StartSoftPageWalk and
 * ContinueSoftPageWalk each get a step from the SoftPageWalk and hand it to TakeSoftPageStep,
 * which shows a message or opens the file, passing this host along. Without a SoftPageWalk both do
 * nothing.
 */
#include "shell/MainFrameEditHost.h"

#include "app/CommandIds.h"
#include "app/Messages.h"
#include "app/UserPrompts.h"
#include "editing/EditCommandIds.h"
#include "editing/ZEditFrame.h"
#include "overview/SourceFileFacts.h"
#include "overview/ZSchedule.h"
#include "session/ZApp.h"
#include "shell/ZMainFrame.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace marlinde {

// An id of 0 makes a separator. The window's own action wins over the frame's for the same id, and
// an id that neither knows is left out silently. The menu belongs to the parent, but the actions
// in it are only borrowed, since addAction does not take ownership.
QMenu* MainFrameEditHost::Menu(QWidget* parent, const char* title, std::initializer_list<int> ids,
                               ZEditFrame& window) {
    auto* menu = new QMenu(QString::fromUtf8(title), parent);
    for (int id : ids) {
        if (id == 0) {
            menu->addSeparator();
        } else if (QAction* own = window.action(id)) {
            menu->addAction(own);
        } else if (QAction* shared = frame_.Action(id)) {
            menu->addAction(shared);
        }
    }
    return menu;
}

void MainFrameEditHost::AddEditWindow(ZEditFrame& window) {
    using namespace command;
    // Menu 2.
    window.SetMenus({
        Menu(&window, "&File", {kStyle, 0, 57607, 57609, 32853, 0, 32836, 0, kFileClose}, window),
        Menu(&window, "&Edit", {kUndo, kRedo, 0, kAddUpdatePageBreak, kDeletePageBreak}, window),
        Menu(&window, "&View", {kReportSoft, 32818, 32820}, window),
        frame_.MakeWindowMenu(&window),
        Menu(&window, "&Help", {ZMainFrame::kHelp, 0, ZMainFrame::kAbout, 32852}, window),
    });
    frame_.AddChild(&window, &window);
    window.show();
    frame_.mdiArea()->setActiveSubWindow(&window);
}

void MainFrameEditHost::ActivateEditWindow(ZEditFrame& window) {
    // Activation alone would leave a minimised window minimised. The test keeps a maximised window
    // from being shrunk to normal size.
    if (window.isMinimized())
        window.showNormal();
    frame_.mdiArea()->setActiveSubWindow(&window);
}

void MainFrameEditHost::ActivateOverview() {
    // The one window of the area that is no editing window.
    for (QMdiSubWindow* window : frame_.mdiArea()->subWindowList()) {
        // The cast gives null for a window that is not a ZEditFrame. When there is no such window,
        // the active one stays active.
        if (qobject_cast<ZEditFrame*>(window) == nullptr) {
            frame_.mdiArea()->setActiveSubWindow(window);
            return;
        }
    }
}

void MainFrameEditHost::CommandStateChanged() {
    frame_.UpdateCommands();
}

void MainFrameEditHost::StartSoftPageWalk() {
    if (softPages_ != nullptr)
        TakeSoftPageStep(softPages_->Start());
}

void MainFrameEditHost::ContinueSoftPageWalk(const ZSourceFile& from, bool forward) {
    if (softPages_ != nullptr)
        TakeSoftPageStep(softPages_->Continue(from, forward ? SoftPageWalk::Direction::kForward
                                                            : SoftPageWalk::Direction::kBackward));
}

void MainFrameEditHost::TakeSoftPageStep(const SoftPageWalk::Step& step) {
    // A message takes precedence: no file is opened, even if the step carries one.
    if (step.message != 0) {
        frame_.SetStatusText(QString::fromUtf8(MessageText(step.message)));
        ActivateOverview();
        return;
    }
    if (step.file == nullptr || !step.file->source)
        return;
    // Clears what an earlier step may have left in the message line, such as the notice that the
    // list has ended.
    frame_.SetStatusText(QString());
    // A file that cannot be shown says why; the walk waits where it is.
    if (const int error = OpenFileDisplay(frame_.app(), *step.file->source, step.line, this))
        frame_.app().prompts().Notify(MessageOf(error), ScheduledName(*step.file));
}

void MainFrameEditHost::ShowDescription(const std::string& text) {
    frame_.SetDescription(QString::fromStdString(text));
}

} // namespace marlinde
