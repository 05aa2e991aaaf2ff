#pragma once

#include <QList>

#include <string>

class QAction;
class QMenu;
class QPoint;

namespace marlinde {

// What a window inside the main frame offers it. A window joins the frame with
// ZMainFrame::AddChild(widget, child):
//
// - Menus: while the window is active its menus (FrameMenus) replace the
//   frame's menu bar, as a multiple-document frame does. They hold the
//   window's own actions and, for the shared commands (Exit, About, the
//   option commands, the Window menu, Print, Undo...), the frame's actions
//   from ZMainFrame::Action(id), which route back here through
//   HandleCommand.
// - Commands: an action of the frame (tool bar, accelerator table 1, shared
//   menu items) goes first to the active window's HandleCommand, then to the
//   handler the frame has for it; with neither it is disabled.
// - Enabling: UpdateCommand is asked for every frame action when the
//   application is idle and before a menu shows; a window sets the action's
//   state and returns true for the ids it handles. The window's own actions
//   are its own to enable in UpdateCommands, called at the same times. Its
//   own shortcuts use Qt::WidgetWithChildrenShortcut, so that they act only
//   while the window has the focus. A window makes no action of its own for
//   an id the frame has (Undo 57643, Print 57607, the tool bar's...) and
//   gives none of its actions a key of accelerator table 1: two actions with
//   one key cancel each other out, and tests find an action by its id.
// - The page field (command 32832) and status pane 32833 are filled by the
//   window that answers UpdateCommand for their ids by setting the action's
//   text; only such a window shows the page field.
class ZFrameChild {
public:
    virtual ~ZFrameChild() = default;

    // The menus shown in the frame's menu bar while this window is active.
    virtual QList<QMenu*> FrameMenus() { return {}; }
    // A frame command reaching the active window: true when handled.
    virtual bool HandleCommand(int /*commandId*/) { return false; }
    // Command update for a frame action: true when this window handles the
    // id (and has set the action's enabled state, check mark or text).
    virtual bool UpdateCommand(int /*commandId*/, QAction& /*action*/) { return false; }
    // Enabling of the window's own actions.
    virtual void UpdateCommands() {}
    // The window stops being the active view because the files are released
    // (close, log-out): an editing window saves its pending page-break edits.
    virtual void DeactivateView() {}
    // Whether this is the directory overview (the help contexts depend on it).
    virtual bool IsOverview() const { return false; }
    // A command that changes the window itself (minimise, maximise, restore,
    // the Window menu's arrangements): false when the window holds it back,
    // after saying why (an editing window's manual page range in error).
    virtual bool AllowWindowCommand() { return true; }
    // Whether the window keeps the user on an entry it rejected (an editing
    // window's manual page range in error, not yet corrected): a request from
    // outside that would take the user elsewhere waits. Asks nothing.
    virtual bool HoldsUser() const { return false; }
    // Context help (Shift+F1, then a click): the help context of the point
    // (global coordinates) of this window, 0 to leave it to the widget.
    virtual int HelpContextAt(const QPoint& /*globalPos*/) const { return 0; }
    // The window's own help context: what F1 shows when the focus is on
    // nothing that answers one of its own.
    virtual int WindowHelpContext() const { return 0; }
};

// What the frame asks of the directory overview. The overview window
// implements it and registers with ZMainFrame::SetOverview.
class ZOverviewLink {
public:
    virtual ~ZOverviewLink() = default;
    // The start-up or hand-over text: a full path of an existing file is
    // scheduled and displayed; any other text only brings the overview to the
    // front.
    virtual void OpenPath(const std::string& text) = 0;
    // The application became active (true) or lost activation (false): on
    // activation the scheduled files are checked again.
    virtual void ApplicationActivated(bool active) = 0;
    // An option command changed the file display or the order.
    virtual void RebuildFileList() = 0;
    // Removes every file from the schedule list (the end of the run).
    virtual void ReleaseSchedule() = 0;
};

} // namespace marlinde
