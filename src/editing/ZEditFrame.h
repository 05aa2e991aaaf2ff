#pragma once

#include "shell/ZFrameChild.h"

#include <QList>
#include <QMdiSubWindow>

#include <cstdint>
#include <memory>

class QAction;

namespace marlinde {

class EditWindowHost;
class ZApp;
class ZEditDoc;
class ZEditView;
class ZPageRangeBar;
class ZScroller;
class ZSourceFile;
class ZTitleBar;

// The editing window of one scheduled file: the view with the title bar
// docked above it, the page scroller at its right and the page range bar
// below. It owns the window's commands (object names "cmd<id>").
class ZEditFrame : public QMdiSubWindow, public ZFrameChild {
    Q_OBJECT
public:
    ZEditFrame(ZApp& app, ZSourceFile& file, EditWindowHost* host, QWidget* parent = nullptr);
    ~ZEditFrame() override;

    ZEditView* view() const { return view_; }
    ZTitleBar* titleBar() const { return titleBar_; }
    ZPageRangeBar* pageRangeBar() const { return rangeBar_; }
    ZScroller* scroller() const { return scroller_; }
    const ZEditDoc& document() const { return *document_; }
    QAction* action(int commandId) const;
    // Enables the window's own commands by the view's state.
    void UpdateCommands() override;
    // The main frame's commands that this window answers: Undo, Redo, To
    // Parent Directory, Go to Editor, Next and Previous Soft Page, Save
    // (which writes nothing), the page field and the source-line indicator.
    bool HandleCommand(int commandId) override;
    bool UpdateCommand(int commandId, QAction& action) override;
    // The files are released (close, end of the session): edits are saved.
    void DeactivateView() override;
    QList<QMenu*> FrameMenus() override { return menus_; }
    // A manual page range in error holds back every change to the window:
    // its message, and the caret goes on the error.
    bool AllowWindowCommand() override;
    bool HoldsUser() const override;
    // The help context of the point (in the window's coordinates) for context
    // help: a scroller button answers its command, the rest of a bar the
    // bar's control number, anywhere else the editing window's own.
    int HelpHitTest(const QPoint& point) const;
    int HelpContextAt(const QPoint& globalPos) const override {
        return HelpHitTest(mapFromGlobal(globalPos));
    }
    int WindowHelpContext() const override { return kWindowHelp; }
    static constexpr int kWindowHelp = 0x20002;
    // The menus (menu 2) the main frame shows while this window is active.
    void SetMenus(QList<QMenu*> menus) { menus_ = std::move(menus); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Presses on the window's title bar and edges (minimise, maximise,
    // moving, sizing, its menu) wait for a manual page range in error.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QAction* AddCommand(int commandId, std::initializer_list<QKeySequence> keys);
    void OnCommandStateChanged();

    std::unique_ptr<ZEditDoc> document_;
    EditWindowHost* host_;
    QList<QMenu*> menus_;
    ZTitleBar* titleBar_;
    ZEditView* view_;
    ZScroller* scroller_;
    ZPageRangeBar* rangeBar_;
    bool closing_ = false;
    bool released_ = false;     // the session ends: nothing may keep it open
    bool pressDropped_ = false; // the last press on the frame was refused
};

// Opens the file's editing window, or activates the one it has, and when
// n is not 0 scrolls display line n to its top. 0, or the message id of the
// file error that kept it from opening (nothing is opened then).
int OpenFileDisplay(ZApp& app, ZSourceFile& file, std::uint32_t n, EditWindowHost* host);
// After the file was paginated again: its window, if it has one, lays out anew.
void RelayoutFileDisplay(ZSourceFile& file);
// The window showing the file, or none.
ZEditFrame* EditFrameOf(const ZSourceFile& file);

} // namespace marlinde
