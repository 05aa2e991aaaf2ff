/*
 * Runs the main window: it routes commands between the frame and its child windows, keeps actions
 * and bars up to date, and decides when requests from outside may run. A triggered action goes
 * through OnCommand to the active child first and to the frame's own handler second, and
 * UpdateCommands asks in the same order whether the action is enabled. Hand-overs and activation
 * changes that arrive during a command, a modal window or a pagination wait in waiting_ and are
 * taken up when the event loop next goes idle. An application-wide event filter adds context help,
 * activation by click and control over a maximised child's buttons. Closing the window or quitting
 * the application releases the files once.
 */
#include "shell/ZMainFrame.h"

#include "app/CommandIds.h"
#include "app/HelpTopics.h"
#include "app/Messages.h"
#include "editing/ZEditorSetupDialog.h"
#include "resources/DialogTemplates.h"
#include "resources/IconStrip.h"
#include "session/ZApp.h"
#include "shell/ZAboutDialog.h"
#include "shell/ZDisplayBar.h"
#include "shell/ZFrameChild.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QWhatsThis>

#include <algorithm>

namespace marlinde {

namespace {

struct FrameCommand {
    int id;
    const char* text;
    const char* keys; // ';'-separated; the first is the one menus show
};

// The frame's commands: menu 1, accelerator table 1, the tool bar and the
// application's option and help commands.
constexpr FrameCommand kFrameCommands[] = {
    {ZMainFrame::kExit, "E&xit", ""},
    {ZMainFrame::kViewToolbar, "&Toolbar", ""},
    {ZMainFrame::kViewStatusBar, "&Status Bar", ""},
    {57600, "&New", "Ctrl+N"},
    {57601, "&Open...", "Ctrl+O"},
    {57603, "&Save", "Ctrl+S"},
    {57643, "&Undo", "Ctrl+Z;Alt+Backspace"},
    {57644, "&Redo", ""},
    {57635, "Cu&t", "Ctrl+X;Shift+Del"},
    {57634, "&Copy", "Ctrl+C;Ctrl+Ins"},
    {57637, "&Paste", "Ctrl+V;Shift+Ins"},
    {57680, "Ne&xt Pane", "F6"},
    {57681, "Pre&vious Pane", "Shift+F6"},
    {ZMainFrame::kContextHelp, "What's &This?", "Shift+F1"},
    {ZMainFrame::kHelp, "&Help", "F1"},
    {32811, "&To Parent Directory", ""},
    {32836, "&Go to Editor", ""},
    {32837, "&Editor Setup...", ""},
    {57607, "&Print...", ""},
    {57609, "&Update...", ""},
    {32853, "&Fallback...", ""},
    {32820, "Pre&vious Soft Page", ""},
    {32818, "Nex&t Soft Page", ""},
    {command::kReportSoft, "&Report Soft Page Breaks", ""},
    {32852, "&Statistics...", ""},
    {command::kFilterAll, "&All", ""},
    {command::kFilterStandard, "Sta&ndard", ""},
    {command::kFilterSpecific, "Spe&cific", ""},
    {command::kFilterToPrint, "To &print", ""},
    {command::kGroupByExtension, "&Group by Extension", ""},
    {command::kMonochrome, "&Monochrome Text", ""},
    {ZMainFrame::kAbout, "&About...", ""},
    {ZMainFrame::kWindowCascade, "&Cascade", ""},
    {ZMainFrame::kWindowTile, "&Tile", ""},
    {ZMainFrame::kWindowArrange, "&Arrange Icons", ""},
};

// A stored font for the screen; a face the system does not have, or a height
// no one could read, falls back to the desktop's own font for that part.
QFont ScreenFont(const StoredFont& stored) {
    QFont font = QApplication::font();
    const QString face = QString::fromStdString(stored.face);
    if (!face.isEmpty() && QFontDatabase::hasFamily(face))
        font.setFamily(face);
    // Heights are in twentieths of a point, so 200 gives 10 points. A value out of range, zero and
    // negative ones included, keeps the desktop font's size.
    if (stored.height >= 60 && stored.height <= 1440) // 3 to 72 points
        font.setPointSizeF(stored.height / 20.0);
    // Only two weights come out of this: a stored 500 becomes Normal and 700 becomes Bold.
    font.setWeight(stored.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(stored.italic);
    return font;
}

} // namespace

ZMainFrame::ZMainFrame(ZApp& app, QWidget* parent) : QMainWindow(parent), app_(app) {
    InitResources();
    setObjectName(QStringLiteral("ZMainFrame"));
    setWindowTitle(QStringLiteral("Marlinde"));
    setWindowIcon(ResourceIcon(QStringLiteral("marlinde")));
    setAttribute(Qt::WA_DeleteOnClose, false);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("ctl59648"));
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &ZMainFrame::OnChildActivated);

    // The order matters. Menus and tool bar look their actions up in actions_, the status bar
    // takes its font from the tool bar, and the minimum size adds up the size hints of all the
    // bars.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    ComputeMinimumSize();

    qApp->installEventFilter(this);
    // The command update runs whenever the event loop has nothing left to do.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // A loop waits: whatever ran on after a modal window closed has
            // ended. Held-back requests go on from the loop, not from here.
            modalEnded_ = false;
            // The loop can go idle again before the timer fires; runPosted_ keeps it to one
            // pending run.
            if (!runPosted_ && CanRunWaiting()) {
                runPosted_ = true;
                QTimer::singleShot(0, this, [this] {
                    runPosted_ = false;
                    RunWaitingRequests();
                });
            }
            UpdateCommands();
        });
    // The end of the desktop session: the files are released when it really
    // ends (the application then quits without the window being closed).
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // After a normal close the files have already been released, and this does nothing.
        if (!released_)
            ReleaseFiles();
    });
    UpdateCommands();
}

ZMainFrame::~ZMainFrame() {
    // The filter is installed on the application, so it comes off first, before events sent during
    // the teardown can reach a half-destroyed frame.
    qApp->removeEventFilter(this);
    // The child windows go with the frame; nothing is activated any more.
    destroying_ = true;
    children_.clear();
}

// The object name is more than a label: ZDisplayBar::HelpHitTest reads the command id back out of
// "cmd" plus the number. An id that has no prompt gets neither status tip nor what's-this text.
QAction* ZMainFrame::MakeAction(int id, const QString& text, const QList<QKeySequence>& keys) {
    auto* action = new QAction(text, this);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    if (const char* prompt = CommandPrompt(id)) {
        action->setStatusTip(QString::fromUtf8(prompt));
        action->setWhatsThis(QString::fromUtf8(prompt));
    }
    if (!keys.isEmpty())
        action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    actions_.insert(id, action);
    addAction(action); // the shortcuts work in every child window
    return action;
}

void ZMainFrame::CreateActions() {
    for (const FrameCommand& c : kFrameCommands) {
        QList<QKeySequence> keys;
        // "Ctrl+X;Shift+Del" becomes two key sequences, and an empty string becomes an empty list,
        // for which MakeAction sets no shortcut.
        for (const QString& k : QString::fromLatin1(c.keys).split(';', Qt::SkipEmptyParts))
            keys << QKeySequence::fromString(k, QKeySequence::PortableText);
        MakeAction(c.id, QString::fromUtf8(c.text), keys);
    }
    // An icon is set without a null check, so a non-zero id in ToolBarCommands needs an entry in
    // kFrameCommands.
    for (int id : ToolBarCommands())
        if (id != 0)
            actions_.value(id)->setIcon(ResourceIcon(QStringLiteral("tb%1").arg(id)));

    // setChecked has no effect on an action that is not checkable, so a command whose handler has
    // a checked function must be listed here.
    for (int id : {kViewToolbar, kViewStatusBar, command::kFilterAll, command::kFilterStandard,
                   command::kFilterSpecific, command::kFilterToPrint, command::kGroupByExtension,
                   command::kMonochrome, command::kReportSoft})
        actions_.value(id)->setCheckable(true);

    // The targets of the page field's and the status pane's update.
    pageAction_ = new QAction(this);
    // Neither of these two is entered in actions_, so the loop in UpdateCommands passes them by.
    // They only carry a text from the active window to the page field and the pane.
    pageAction_->setObjectName(QStringLiteral("cmd%1").arg(kPageField));
    paneAction_ = new QAction(this);
    paneAction_->setObjectName(QStringLiteral("cmd%1").arg(kStatusPane));

    SetCommandHandler(kExit, [this] { close(); });
    // The empty third argument means there is no enabling condition, which UpdateCommands takes as
    // enabled.
    SetCommandHandler(
        kViewToolbar, [this] { bar_->setVisible(!bar_->isVisible()); }, {},
        [this] { return bar_->isVisible(); });
    SetCommandHandler(
        kViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); }, {},
        [this] { return statusBar()->isVisible(); });
    SetCommandHandler(kAbout, [this] {
        ZAboutDialog about(this);
        about.exec();
    });
    // Editor Setup (the overview's File menu): the editors load again on OK.
    SetCommandHandler(32837, [this] {
        ZEditorSetupDialog setup(app_, this);
        setup.exec();
    });
    SetCommandHandler(kContextHelp, [] { QWhatsThis::enterWhatsThisMode(); });
    SetCommandHandler(kHelp, [this] { ShowHelpOnTask(); });
    // The arrangements restore a maximised window: the active one may hold
    // them back.
    SetCommandHandler(kWindowCascade, [this] {
        if (ActiveWindowAllows())
            mdi_->cascadeSubWindows();
    });
    SetCommandHandler(kWindowTile, [this] {
        if (ActiveWindowAllows())
            mdi_->tileSubWindows();
    });
    SetCommandHandler(kWindowArrange, [this] {
        if (ActiveWindowAllows())
            mdi_->tileSubWindows();
    });

    // The option commands of the application.
    auto option = [this](int id, std::function<bool()> checked) {
        // The file list is rebuilt only when the application reports that it took the command and
        // an overview is registered.
        SetCommandHandler(
            id,
            [this, id] {
                // Monochrome and Report Soft Page Breaks change no list.
                if (app_.OnOptionCommand(id) && id != command::kMonochrome &&
                    id != command::kReportSoft && overview_)
                    overview_->RebuildFileList();
            },
            {}, std::move(checked));
    };
    // The marks are read from the application's state. A checkable action flips its own mark when
    // clicked, and the next UpdateCommands puts it back to what the application really holds.
    option(command::kFilterAll, [this] { return (app_.fileDisplay() & ZApp::kDisplayAll) != 0; });
    option(command::kFilterStandard,
           [this] { return (app_.fileDisplay() & ZApp::kDisplayStandard) != 0; });
    option(command::kFilterSpecific,
           [this] { return (app_.fileDisplay() & ZApp::kDisplaySpecific) != 0; });
    option(command::kFilterToPrint,
           [this] { return (app_.fileDisplay() & ZApp::kDisplayToPrint) != 0; });
    option(command::kGroupByExtension, [this] { return app_.groupByExtension() != 0; });
    option(command::kMonochrome, [this] { return app_.monochrome() != 0; });
    option(command::kReportSoft, [this] { return app_.reportSoft() != 0; });
}

void ZMainFrame::CreateMenus() {
    auto* file = new QMenu(QStringLiteral("&File"), this);
    file->setObjectName(QStringLiteral("menu1"));
    file->addAction(actions_.value(kExit));
    auto* view = new QMenu(QStringLiteral("&View"), this);
    view->setObjectName(QStringLiteral("menu1View"));
    view->addAction(actions_.value(kViewToolbar));
    view->addAction(actions_.value(kViewStatusBar));
    // Kept as the menus to fall back on when there is no active window or it offers none of its
    // own.
    frameMenus_ = {file, view};
    ShowMenus(frameMenus_);
}

// The buttons from left to right, where 0 stands for a separator. CreateActions uses the same list
// to decide which actions get an icon.
const QList<int>& ZMainFrame::ToolBarCommands() {
    static const QList<int> order = {32811, 32836, 0,     57607, 0,     32820, 32818,
                                     0,     57643, 57644, 0,     32852, 57668, 0};
    return order;
}

void ZMainFrame::CreateToolBar() {
    bar_ = new ZDisplayBar(this);
    bar_->setWindowTitle(QStringLiteral("Toolbar"));
    // The icons grow with the window font: a font 16 pixels high gives icons of 18 by 18.
    const int side = QFontMetrics(font()).height() + 2;
    bar_->setIconSize(QSize(side, side));
    for (int id : ToolBarCommands()) {
        if (id == 0)
            bar_->addSeparator()->setObjectName(QStringLiteral("separator"));
        else
            bar_->addAction(actions_.value(id));
    }
    bar_->SetBarFont(ScreenFont(app_.font(FontId::Banner)));
    addToolBar(Qt::TopToolBarArea, bar_);
}

void ZMainFrame::CreateStatusBar() {
    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("ctl59393"));
    status->setFont(bar_->barFont());
    pane_ = new QLabel(status);
    pane_->setObjectName(QStringLiteral("ctl%1").arg(kStatusPane));
    pane_->setFont(bar_->barFont());
    pane_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for five digits, the label's margin on both sides and 4 pixels more, so that the pane
    // keeps its place while it is empty.
    pane_->setMinimumWidth(
        QFontMetrics(bar_->barFont()).horizontalAdvance(QStringLiteral("99999")) +
        pane_->margin() * 2 + 4);
    pane_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->addPermanentWidget(pane_);
}

void ZMainFrame::ComputeMinimumSize() {
    // The overview's form must fit: its template size, room for a scroll bar
    // and the bars around it.
    const QSize form = DialogSizeInPixels(107);
    const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int bars = bar_->sizeHint().height() + statusBar()->sizeHint().height();
    // With a form of 400 by 300, a scroll bar of 16, bars of 30 and 20 and a menu bar of 22, the
    // minimum is 416 by 372. The hints are read once, at construction.
    setMinimumSize(form.width() + arrow, form.height() + bars + menuBar()->sizeHint().height());
}

// A second call for the same id replaces the first handler whole, its enabled and checked
// functions included. Registering a handler is also what enables the action when no window answers
// for it.
void ZMainFrame::SetCommandHandler(int commandId, std::function<void()> run,
                                   std::function<bool()> enabled, std::function<bool()> checked) {
    handlers_.insert(commandId, Handler{std::move(run), std::move(enabled), std::move(checked)});
}

// Gives null for an id the frame has no action for.
QAction* ZMainFrame::Action(int commandId) const {
    return actions_.value(commandId, nullptr);
}

QMenu* ZMainFrame::MakeWindowMenu(QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("&Window"), parent);
    menu->addAction(actions_.value(kWindowCascade));
    menu->addAction(actions_.value(kWindowTile));
    menu->addAction(actions_.value(kWindowArrange));
    menu->addSeparator();
    // The open windows, the active one checked.
    QAction* listStart = menu->actions().constLast();
    // The list is built anew each time the menu opens, so it needs no upkeep when windows open,
    // close or change their title. Everything after the separator is taken to be a list entry and
    // removed; an item added there by a caller would go with it.
    connect(menu, &QMenu::aboutToShow, menu, [this, menu, listStart] {
        const QList<QAction*> all = menu->actions();
        for (qsizetype i = all.indexOf(listStart) + 1; i < all.size(); ++i) {
            menu->removeAction(all[i]);
            all[i]->deleteLater();
        }
        int n = 0;
        for (QMdiSubWindow* w : mdi_->subWindowList()) {
            // The first window reads "&1 Title", with its number as the access key. The title is
            // put in last, so that a percent sign in it is not taken for a placeholder.
            QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
            a->setCheckable(true);
            a->setChecked(w == CurrentWindow());
            // The window is the connection's context, so an entry whose window is destroyed while
            // the menu is open does nothing.
            connect(a, &QAction::triggered, w, [this, w] { mdi_->setActiveSubWindow(w); });
        }
    });
    return menu;
}

// The frame keeps a plain pointer to the child interface and does not own it. The entry goes when
// either the sub-window or the widget inside it is destroyed, whichever comes first, so that
// ActiveChild does not return a child that is gone.
QMdiSubWindow* ZMainFrame::AddChild(QWidget* widget, ZFrameChild* child) {
    QMdiSubWindow* window = mdi_->addSubWindow(widget);
    children_.insert(window, child);
    connect(window, &QObject::destroyed, this, [this, window] {
        if (destroying_)
            return;
        children_.remove(window);
        // With the last window gone, this brings the frame's own menus back.
        if (mdi_->subWindowList().isEmpty())
            OnChildActivated(nullptr);
    });
    connect(widget, &QObject::destroyed, this, [this, window] { children_.remove(window); });
    return window;
}

ZFrameChild* ZMainFrame::ActiveChild() const {
    return children_.value(CurrentWindow(), nullptr);
}

QMdiSubWindow* ZMainFrame::CurrentWindow() const {
    // The last active window stays the active one while the application is
    // not (the MDI area then has no active window), so that menus and the end
    // of the run still find it.
    if (QMdiSubWindow* active = mdi_->activeSubWindow())
        return active;
    // Membership is checked as well, because a window can still exist after it has been taken out
    // of the MDI area.
    return current_ && mdi_->subWindowList().contains(current_.data()) ? current_.data() : nullptr;
}

void ZMainFrame::OnChildActivated(QMdiSubWindow* window) {
    if (destroying_)
        return;
    // Without an active window (the application lost activation) the last
    // one is still the current one.
    if (window)
        current_ = window;
    else
        window = CurrentWindow();
    ZFrameChild* child = children_.value(window, nullptr);
    QList<QMenu*> menus = child ? child->FrameMenus() : QList<QMenu*>{};
    ShowMenus(menus.isEmpty() ? frameMenus_ : menus);
    UpdateCommands();
}

void ZMainFrame::ShowMenus(const QList<QMenu*>& menus) {
    QMenuBar* bar = menuBar();
    // Clearing takes the menus off the bar without deleting them, so a window's menus can be shown
    // again when it is next activated.
    bar->clear();
    for (QMenu* menu : menus) {
        bar->addMenu(menu);
        // The same menu passes here at each activation. Without the unique connection it would
        // collect one more update per pass.
        connect(menu, &QMenu::aboutToShow, this, &ZMainFrame::UpdateCommands, Qt::UniqueConnection);
    }
}

void ZMainFrame::OnCommand(int id) {
    // A command's message box or dialog runs the event loop: what arrives
    // meanwhile waits for the command's end.
    struct Depth {
        // A count and not a flag, since a command can start within another one's dialog: the depth
        // goes 1, 2, 1, and the inner command's end must not make the outer one look finished. The
        // destructor covers the early return below.
        int& depth;
        explicit Depth(int& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(commandDepth_);
    // A window that returns true keeps the frame's handler from running, even for commands the
    // frame can do itself.
    if (ZFrameChild* child = ActiveChild(); child && child->HandleCommand(id))
        return;
    auto it = handlers_.constFind(id);
    if (it != handlers_.constEnd() && it->run)
        it->run();
}

void ZMainFrame::UpdateCommands() {
    // Setting an action's state or asking a window can lead back here; the inner call is dropped
    // and the running pass completes.
    if (updating_ || destroying_)
        return;
    updating_ = true;
    ZFrameChild* child = ActiveChild();
    for (auto it = actions_.constBegin(); it != actions_.constEnd(); ++it) {
        QAction& action = **it;
        // The window is asked in the same order as in OnCommand, so the state shown belongs to
        // whichever side would carry out the command.
        if (child && child->UpdateCommand(it.key(), action))
            continue;
        auto h = handlers_.constFind(it.key());
        if (h == handlers_.constEnd()) {
            action.setEnabled(false); // no window handles it
            continue;
        }
        action.setEnabled(!h->enabled || h->enabled());
        if (h->checked)
            action.setChecked(h->checked());
    }
    // The window's answer decides whether the bar reserves room for the page field at all; an
    // empty text with a true answer still does.
    const bool page = child && child->UpdateCommand(kPageField, *pageAction_);
    bar_->SetPageFieldConsidered(page);
    if (page)
        bar_->SetPageText(pageAction_->text());
    if (child && child->UpdateCommand(kStatusPane, *paneAction_)) {
        // Compared first because this runs at each idle and the text seldom changes.
        if (pane_->text() != paneAction_->text())
            pane_->setText(paneAction_->text());
    } else if (!pane_->text().isEmpty()) {
        pane_->clear();
    }
    if (child)
        child->UpdateCommands();
    updating_ = false;
}

void ZMainFrame::SetDescription(const QString& text) {
    bar_->SetDescription(text);
}

void ZMainFrame::SetStatusText(const QString& text) {
    statusBar()->showMessage(text);
}

void ZMainFrame::OpenPath(const std::string& text) {
    // The hook gets the text before the overview does, and also when no overview is registered.
    if (openPathHook_)
        openPathHook_(text);
    if (overview_)
        overview_->OpenPath(text);
}

void ZMainFrame::HandOver(const std::string& path) {
    waiting_.push_back({path});
    // With earlier requests in the queue this one waits its turn, and the idle handler takes them
    // up. Alone, it is tried at once; RunWaitingRequests leaves it queued if an operation runs. A
    // hand-over that arrives while another is being opened is picked up by the loop already
    // running. The frame comes to the front in each case.
    if (waiting_.size() == 1)
        RunWaitingRequests();
    BringToFront();
}

// modalEnded_ covers the gap between a modal window's hiding and the next time the loop waits: the
// code that opened the window may still be working then, though no modal widget is active any
// more.
bool ZMainFrame::OperationRuns() const {
    return commandDepth_ > 0 || modalEnded_ || QApplication::activeModalWidget() != nullptr ||
           app_.pagination().busy;
}

bool ZMainFrame::CanRunWaiting() const {
    if (waiting_.empty() || runningWaiting_ || destroying_ || OperationRuns())
        return false;
    const ZFrameChild* child = ActiveChild();
    if (child == nullptr || !child->HoldsUser())
        return true;
    // Even while the active window holds the user, a queued activation change may run, as it takes
    // the user nowhere.
    for (const WaitingRequest& request : waiting_)
        if (request.activation)
            return true;
    return false;
}

void ZMainFrame::RunWaitingRequests() {
    if (released_) {
        // The session ends: nothing more is opened.
        waiting_.clear();
        return;
    }
    // The condition is tested again for each request, since opening a file may itself start an
    // operation that the rest must wait for.
    while (CanRunWaiting()) {
        // A window holding the user keeps the hand-overs back, in their
        // order, but not the activation changes.
        const ZFrameChild* child = ActiveChild();
        const bool held = child != nullptr && child->HoldsUser();
        auto next = waiting_.begin();
        // With A, an activation change and B queued, a window that holds the user lets the
        // activation change through and leaves A, B. Otherwise A goes first. CanRunWaiting has
        // made sure that a held queue contains an activation change, so next is valid below.
        while (held && next != waiting_.end() && !next->activation)
            ++next;
        // Copied and taken out before it runs, because the call may add to waiting_ and so
        // invalidate references into it.
        const WaitingRequest request = *next;
        waiting_.erase(next);
        runningWaiting_ = true;
        if (!request.activation)
            OpenPath(request.path);
        else if (overview_)
            overview_->ApplicationActivated(request.active);
        runningWaiting_ = false;
    }
}

void ZMainFrame::BringToFront() {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // A modal window takes the input, so it must end up above the frame that was just raised.
    if (QWidget* popup = QApplication::activeModalWidget()) {
        popup->raise();
        popup->activateWindow();
    }
}

void ZMainFrame::ReleaseFiles() {
    released_ = true;
    // The active editing window must save its pending edits before the overview empties the
    // schedule. released_ is already set by then, so any request still waiting is discarded and
    // not opened.
    if (ZFrameChild* child = ActiveChild(); child && !child->IsOverview())
        child->DeactivateView();
    if (overview_)
        overview_->ReleaseSchedule();
}

void ZMainFrame::closeEvent(QCloseEvent* event) {
    // Done while the windows still exist, as ReleaseFiles needs the active child.
    ReleaseFiles();
    mdi_->closeAllSubWindows();
    QMainWindow::closeEvent(event);
}

bool ZMainFrame::OwnsWidget(QObject* object) const {
    auto* widget = qobject_cast<QWidget*>(object);
    // False for dialogs and open menus, which are windows of their own even when the frame is
    // their parent.
    return widget && widget->window() == this;
}

bool ZMainFrame::ActiveWindowAllows() {
    ZFrameChild* child = ActiveChild();
    return child == nullptr || child->AllowWindowCommand();
}

bool ZMainFrame::InMenuBarControls(QObject* object) const {
    // A maximised child puts its system menu and its minimise, restore and
    // close buttons into the menu bar's corners.
    for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
        const QWidget* controls = menuBar()->cornerWidget(corner);
        for (auto* o = object; controls && o; o = o->parent())
            if (o == controls)
                return true;
    }
    return false;
}

bool ZMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ApplicationStateChange:
        if (watched == qApp)
            OnApplicationActivation(
                static_cast<QApplicationStateChangeEvent*>(event)->applicationState() ==
                Qt::ApplicationActive);
        break;
    case QEvent::WhatsThis:
    case QEvent::QueryWhatsThis:
        if (OwnsWidget(watched) &&
            ShowContextHelp(static_cast<QWidget*>(watched), *static_cast<QHelpEvent*>(event)))
            return true;
        break;
    case QEvent::Hide:
        // The code that showed a modal window goes on once it has closed,
        // possibly before its event loop has returned.
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && widget->isWindow() && widget->isModal())
            modalEnded_ = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click that activates the application only activates it.
        if (!active_ && OwnsWidget(watched)) {
            // active_ is set here and not left to the state change, so the event that follows
            // finds it already true and OnApplicationActivation ignores it. The release of this
            // click is swallowed too, or a button under the pointer would see half a click.
            activateWindow();
            raise();
            OnApplicationActivation(true);
            swallowRelease_ = true;
            return true;
        }
        // Pressing the maximised child's controls is a command to it. A
        // double click whose first press was refused has had its message.
        if (InMenuBarControls(watched)) {
            if (event->type() == QEvent::MouseButtonDblClick && controlsPressDropped_)
                return true;
            // Asking can bring up the window's message, so the answer is kept for the double click
            // and the release that follow and the message does not appear twice.
            controlsPressDropped_ = !ActiveWindowAllows();
            if (controlsPressDropped_)
                return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (swallowRelease_ && OwnsWidget(watched)) {
            swallowRelease_ = false;
            return true;
        }
        // The refused press's release would still push the button.
        if (controlsPressDropped_ && InMenuBarControls(watched))
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void ZMainFrame::OnApplicationActivation(bool active) {
    // The same state can be reported twice, by a click and by the system, but the overview hears
    // of each change once.
    if (active == active_)
        return;
    active_ = active;
    if (!overview_)
        return;
    // Activation checks the schedule again: never beneath a print or a scan.
    const bool activationWaits = std::any_of(waiting_.begin(), waiting_.end(),
                                             [](const WaitingRequest& r) { return r.activation; });
    // A change must also queue behind one that already waits. If activation is lost and regained
    // during a print, the queue holds false, then true, and the overview hears them in that order
    // afterwards.
    if (!activationWaits && !OperationRuns()) {
        overview_->ApplicationActivated(active);
        return;
    }
    waiting_.push_back({{}, true, active});
}

int ZMainFrame::HelpContextAt(QWidget* widget, const QPoint& globalPos) const {
    int context = 0;
    // Climbs from the widget towards the frame and stops at the first non-zero context. A tool bar
    // button reaches the bar as its parent; inside a child window the climb ends at the
    // sub-window, whose child alone answers.
    for (QWidget* w = widget; w && w != this && context == 0; w = w->parentWidget()) {
        if (auto* window = qobject_cast<QMdiSubWindow*>(w)) {
            if (const ZFrameChild* child = children_.value(window, nullptr))
                context = child->HelpContextAt(globalPos);
            break;
        }
        if (w == bar_)
            context = bar_->HelpHitTest(bar_->mapFromGlobal(globalPos));
    }
    if (context == 0)
        return 0;
    const ZFrameChild* active = ActiveChild();
    // With no window active, the context is mapped as it is for the overview.
    return ZApp::HelpContext(context, active == nullptr || active->IsOverview());
}

bool ZMainFrame::ShowContextHelp(QWidget* widget, const QHelpEvent& event) {
    const int context = HelpContextAt(widget, event.globalPos());
    const std::string text = context ? HelpTopicText(context) : std::string();
    if (text.empty())
        return false; // the widget's own what's-this text, if it has one
    // The query form only asks whether there is help at this point. It gets true without a text
    // being shown or helpShown being sent.
    if (event.type() == QEvent::WhatsThis) {
        QWhatsThis::showText(event.globalPos(), QString::fromStdString(text), widget);
        emit helpShown(context);
    }
    return true;
}

void ZMainFrame::ShowHelpOnTask() {
    // The topic of what has the focus, by the numbers context help answers
    // for it, else the active window's own.
    QWidget* focus = QApplication::focusWidget();
    int context = 0;
    if (focus != nullptr && OwnsWidget(focus))
        context = HelpContextAt(focus, focus->mapToGlobal(focus->rect().center()));
    // The sources are tried from the most specific to the most general: the centre of the focused
    // widget, the active window's context, the what's-this texts from the focused widget upwards,
    // that of the active window's content, and last a fixed text, so the bubble is not left empty.
    if (context == 0)
        if (const ZFrameChild* active = ActiveChild(); active && active->WindowHelpContext())
            context = ZApp::HelpContext(active->WindowHelpContext(), active->IsOverview());
    const std::string topic = context != 0 ? HelpTopicText(context) : std::string();
    QString text = QString::fromStdString(topic);
    // Without a topic, what the widget or the window says of itself.
    for (QWidget* w = focus; w && text.isEmpty(); w = w->parentWidget())
        text = w->whatsThis();
    if (text.isEmpty())
        if (QMdiSubWindow* active = CurrentWindow())
            text = active->widget() ? active->widget()->whatsThis() : QString();
    if (text.isEmpty())
        text = QStringLiteral("Marlinde paginates program sources and prints only the pages that "
                              "changed. Press Shift+F1 and click a button, menu item or window "
                              "for help on it.");
    QWidget* at = focus ? focus : this;
    QWhatsThis::showText(at->mapToGlobal(at->rect().center()), text, at);
    // Sent only for a real help topic; the fallback texts have no context number to report.
    if (!topic.empty())
        emit helpShown(context);
}

} // namespace marlinde
