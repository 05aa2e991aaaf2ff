#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <string>

class QAction;
class QHelpEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace marlinde {

class ZApp;
class ZDisplayBar;
class ZFrameChild;
class ZOverviewLink;

// The main window: a multiple-document frame holding the directory overview
// and the editing windows, with the tool bar (buttons, description line, page
// field), the status bar and the commands of the application. How a window
// joins it is described with ZFrameChild.
class ZMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // Command ids of the frame's own actions.
    static constexpr int kExit = 57665;
    static constexpr int kViewToolbar = 59392;
    static constexpr int kViewStatusBar = 59393;
    static constexpr int kAbout = 57664;
    static constexpr int kContextHelp = 57668;
    static constexpr int kHelp = 57669;
    static constexpr int kWindowArrange = 57649;
    static constexpr int kWindowCascade = 57650;
    static constexpr int kWindowTile = 57651;
    static constexpr int kPageField = 32832;
    static constexpr int kStatusPane = 32833;

    explicit ZMainFrame(ZApp& app, QWidget* parent = nullptr);
    ~ZMainFrame() override;

    ZApp& app() { return app_; }

    // Adds a window as a child of the frame; `child` (usually the widget
    // itself) answers for it until the widget is destroyed.
    QMdiSubWindow* AddChild(QWidget* widget, ZFrameChild* child);
    QMdiArea* mdiArea() const { return mdi_; }
    // The active child window's ZFrameChild, or none. While the application
    // is not active it is the window that was active last.
    ZFrameChild* ActiveChild() const;
    QMdiSubWindow* CurrentWindow() const;
    // The directory overview, which the frame tells about activation, option
    // changes, the start-up text and the end of the run.
    void SetOverview(ZOverviewLink* overview) { overview_ = overview; }
    ZOverviewLink* overview() const { return overview_; }

    // The frame's action for a command id (tool bar, accelerator table 1, the
    // application's commands), or none.
    QAction* Action(int commandId) const;
    // The tool bar's buttons in their order, 0 for a separator.
    static const QList<int>& ToolBarCommands();
    // A handler for a frame command when the active window does not handle
    // it: the application-level commands (Statistics, Fallback...).
    void SetCommandHandler(int commandId, std::function<void()> run,
                           std::function<bool()> enabled = {}, std::function<bool()> checked = {});
    // The standard "&Window" menu for a child's menu bar.
    QMenu* MakeWindowMenu(QWidget* parent);

    void SetDescription(const QString& text);
    void SetStatusText(const QString& text);
    ZDisplayBar* displayBar() const { return bar_; }
    QLabel* statusPane() const { return pane_; }

    // Runs the command-update of every frame action, the page field and the
    // status pane, and the active window's own actions. Runs when the
    // application is idle and before a menu shows.
    void UpdateCommands();

    // The start-up or hand-over text, for the overview's OpenPath.
    void OpenPath(const std::string& text);
    // Serves a hand-over: the text goes to the overview, then the window comes
    // to the front (restored when minimised), with its last pop-up on top.
    // One that arrives while an operation runs the event loop (a print, a
    // message box, a dialog, a scan) or while the active window holds on to
    // a rejected entry waits, and is carried out, in the order of arrival,
    // once that has ended; the window comes to the front at once.
    void HandOver(const std::string& path);
    // Hand-overs and activation changes waiting for the operation to end.
    std::size_t waitingRequests() const { return waiting_.size(); }
    // Until the overview exists, and for tests: sees every OpenPath text.
    void SetOpenPathHook(std::function<void(const std::string&)> hook) {
        openPathHook_ = std::move(hook);
    }

    // The active editing window saves its pending edits, then the overview
    // empties the schedule list. Close and the end of the desktop session
    // call it.
    void ReleaseFiles();

    // Whether the application is the active one.
    bool applicationActive() const { return active_; }
    // The smallest size the window may be dragged to.
    QSize minimumFrameSize() const { return minimumSize(); }

    // The frame's own menus (resource 1), shown while no child is active.
    const QList<QMenu*>& frameMenus() const { return frameMenus_; }

    // Context help: the help context of a point (global coordinates) over
    // `widget`, a widget of this window. The window under it answers (the
    // editing window or the overview by their hit-tests, the tool bar by its
    // own), and the number is remapped while an editing window is active.
    // 0 where nothing answers.
    int HelpContextAt(QWidget* widget, const QPoint& globalPos) const;

signals:
    // Context help or F1 showed the topic of `context`.
    void helpShown(int context);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Handler {
        std::function<void()> run;
        std::function<bool()> enabled;
        std::function<bool()> checked;
    };

    QAction* MakeAction(int id, const QString& text, const QList<QKeySequence>& keys = {});
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void OnCommand(int id);
    void OnChildActivated(QMdiSubWindow* window);
    void ShowMenus(const QList<QMenu*>& menus);
    void OnApplicationActivation(bool active);
    // Whether an operation of the model is under way (its event loop is the
    // one running): nothing from outside may change the current directory or
    // the schedule beneath it.
    bool OperationRuns() const;
    // Whether a waiting request may be carried out now.
    bool CanRunWaiting() const;
    // Carries out the waiting requests that may run now, in their order.
    void RunWaitingRequests();
    void BringToFront();
    void ShowHelpOnTask();
    // A what's-this request over `widget`: true when the topic was shown
    // (or, for a query, is there to show).
    bool ShowContextHelp(QWidget* widget, const QHelpEvent& event);
    void ComputeMinimumSize();
    bool OwnsWidget(QObject* object) const;
    // Whether the active window lets a command change it (see
    // ZFrameChild::AllowWindowCommand).
    bool ActiveWindowAllows();
    // Whether `object` is a maximised child's controls in the menu bar.
    bool InMenuBarControls(QObject* object) const;

    ZApp& app_;
    QMdiArea* mdi_ = nullptr;
    ZDisplayBar* bar_ = nullptr;
    QLabel* pane_ = nullptr;
    QAction* pageAction_ = nullptr; // command 32832's update target
    QAction* paneAction_ = nullptr; // pane 32833's update target
    QHash<int, QAction*> actions_;
    QHash<int, Handler> handlers_;
    QList<QMenu*> frameMenus_;
    QHash<QMdiSubWindow*, ZFrameChild*> children_;
    QPointer<QMdiSubWindow> current_; // the window active last
    ZOverviewLink* overview_ = nullptr;
    // A request from outside held back while an operation runs: a hand-over's
    // text, or the application's activation changing.
    struct WaitingRequest {
        std::string path;
        bool activation = false;
        bool active = false;
    };
    std::deque<WaitingRequest> waiting_;
    bool runningWaiting_ = false;
    bool runPosted_ = false;
    bool modalEnded_ = false; // a modal window closed; no loop has waited since
    int commandDepth_ = 0;    // frame commands under way
    std::function<void(const std::string&)> openPathHook_;
    bool active_ = true;
    bool swallowRelease_ = false;
    bool controlsPressDropped_ =
        false; // the last press on the menu bar's child controls was refused
    bool updating_ = false;
    bool released_ = false;
    bool destroying_ = false;
};

} // namespace marlinde
