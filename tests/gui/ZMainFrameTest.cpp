/*
 * Checks how the main frame routes commands, menus, activation and shutdown between itself, the
 * active child window and the overview. Two fakes take the child's and the overview's part and
 * append what they are asked to a log owned by the test, so comparing the log checks the calls and
 * their order together. Enabled state, check marks and the status fields are brought up to date by
 * UpdateCommands, which the tests call before reading them.
 */
#include "FrameTestSupport.h"
#include "app/CommandIds.h"
#include "app/Messages.h"
#include "resources/DialogTemplates.h"
#include "shell/ZDisplayBar.h"
#include "shell/ZFrameChild.h"

#include <QAction>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QWhatsThis>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marlinde {
namespace {

using test::FrameFixture;

// A window inside the frame that records what the frame asks of it: the
// editing window's part (page field, pending edits) or the overview's.
class FakeChild : public QWidget, public ZFrameChild {
public:
    // The menu is parented to the child and is deleted with it. The log is held by reference, so
    // children and overview in a test can share one and their entries stay in calling order.
    FakeChild(std::vector<std::string>& log, bool overview) : log_(log), overview_(overview) {
        menu_ = new QMenu(QStringLiteral("&Child"), this);
        menu_->addAction(QStringLiteral("Own item"));
    }
    QList<QMenu*> FrameMenus() override { return {menu_}; }
    bool HandleCommand(int id) override {
        // 57643 is Undo, the one command this child carries out. False hands any other command
        // back to the frame.
        if (id != 57643)
            return false;
        log_.push_back("undo");
        return true;
    }
    bool UpdateCommand(int id, QAction& action) override {
        // As the overview it leaves the state of all commands to the frame.
        if (overview_)
            return false;
        if (id == 57643) {
            action.setEnabled(true);
            return true;
        }
        // The page field and status pane are filled through the same update call as the commands:
        // the child answers by setting the action's text.
        if (id == ZMainFrame::kPageField) {
            action.setText(pageText);
            return true;
        }
        if (id == ZMainFrame::kStatusPane) {
            action.setText(QStringLiteral("12"));
            return true;
        }
        return false;
    }
    void DeactivateView() override {
        // Saving clears the flag, so a second deactivation logs "deactivated". That makes "edits
        // saved" appear once per child unless a test sets the flag again.
        log_.push_back(pendingEdits ? "edits saved" : "deactivated");
        pendingEdits = false;
    }
    bool IsOverview() const override { return overview_; }

    QString pageText = QStringLiteral("Page 3.1");
    // Starts true in the overview's role as well, so deactivating the overview by mistake would
    // show up in the log as "edits saved".
    bool pendingEdits = true;
    QMenu* menu_;

private:
    std::vector<std::string>& log_;
    bool overview_;
};

// Records the calls the frame makes to the overview directly. It is not a window; a test that
// needs the overview's window adds a FakeChild in that role.
class FakeOverview : public ZOverviewLink {
public:
    explicit FakeOverview(std::vector<std::string>& log) : log_(log) {}
    void OpenPath(const std::string& text) override { log_.push_back("open " + text); }
    void ApplicationActivated(bool active) override {
        // Worded differently from the child's "deactivated", so the two stay distinct in a shared
        // log.
        log_.push_back(active ? "activated" : "deactivated app");
    }
    void RebuildFileList() override { log_.push_back("rebuild"); }
    void ReleaseSchedule() override { log_.push_back("schedule released"); }

private:
    std::vector<std::string>& log_;
};

// Portable text gives the same key names on each platform, where native text could differ.
QStringList Names(const QList<QKeySequence>& keys) {
    QStringList names;
    for (const QKeySequence& k : keys)
        names << k.toString(QKeySequence::PortableText);
    return names;
}

TEST(ZMainFrame, ActionsFollowTheAcceleratorTableAndToolBarOrder) {
    FrameFixture f;
    // The keys are compared in order, and the first is the one Qt shows in menus: Ctrl+Z comes
    // before Alt+Backspace.
    struct Accelerator {
        int id;
        QStringList keys;
    } table[] = {
        {57600, {"Ctrl+N"}},
        {57601, {"Ctrl+O"}},
        {57603, {"Ctrl+S"}},
        {57643, {"Ctrl+Z", "Alt+Backspace"}},
        {57635, {"Ctrl+X", "Shift+Del"}},
        {57634, {"Ctrl+C", "Ctrl+Ins"}},
        {57637, {"Ctrl+V", "Shift+Ins"}},
        {57680, {"F6"}},
        {57681, {"Shift+F6"}},
        {57668, {"Shift+F1"}},
        {57669, {"F1"}},
    };
    for (const Accelerator& a : table) {
        QAction* action = f.frame->Action(a.id);
        ASSERT_NE(action, nullptr) << a.id;
        // The tool bar check below identifies actions by this name, "cmd" followed by the command
        // number.
        EXPECT_EQ(action->objectName(), QStringLiteral("cmd%1").arg(a.id));
        EXPECT_EQ(Names(action->shortcuts()), a.keys) << a.id;
    }
    // Nothing handles the editing keys of table 1 but Undo (in an editing
    // window) and help: without a window they are all off.
    f.frame->UpdateCommands();
    for (int id : {57600, 57601, 57603, 57643, 57635, 57634, 57637, 57680, 57681})
        EXPECT_FALSE(f.frame->Action(id)->isEnabled()) << id;
    EXPECT_TRUE(f.frame->Action(57668)->isEnabled());

    // The tool bar: its buttons in order, separators where the table has 0,
    // each with its command's prompt and an icon.
    const QList<int> order = {32811, 32836, 0,     57607, 0,     32820, 32818,
                              0,     57643, 57644, 0,     32852, 57668, 0};
    const QList<QAction*> shown = f.frame->displayBar()->actions();
    // Stops the test on a length mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(shown.size(), order.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (order[i] == 0) {
            EXPECT_TRUE(shown[i]->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(shown[i]->objectName(), QStringLiteral("cmd%1").arg(order[i])) << i;
        EXPECT_EQ(shown[i]->statusTip(), QString::fromUtf8(CommandPrompt(order[i]))) << i;
        EXPECT_EQ(shown[i]->whatsThis(), shown[i]->statusTip()) << i;
        EXPECT_FALSE(shown[i]->icon().isNull()) << i;
    }
    EXPECT_EQ(f.frame->Action(57607)->statusTip(), QStringLiteral("Print  scheduled pages."));

    // Menu 1: File with Exit, View with Toolbar and Status Bar.
    const QList<QAction*> bar = f.frame->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), QStringLiteral("&File"));
    // The menu must hold the frame's own action object, not another one with the same text.
    // value(0) gives null for an empty menu, so the comparison fails instead of reading out of
    // range.
    EXPECT_EQ(bar[0]->menu()->actions().value(0), f.frame->Action(ZMainFrame::kExit));
    EXPECT_EQ(f.frame->Action(ZMainFrame::kExit)->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(bar[1]->text(), QStringLiteral("&View"));
    EXPECT_EQ(bar[1]->menu()->actions().value(0)->text(), QStringLiteral("&Toolbar"));
    EXPECT_EQ(bar[1]->menu()->actions().value(1)->text(), QStringLiteral("&Status Bar"));
}

// The active child supplies the menu bar, handles commands before the frame does and fills the
// status fields; all of this must revert when its window goes.
TEST(ZMainFrame, ChildWindowBringsItsMenusAndTakesTheFrameCommands) {
    FrameFixture f;
    std::vector<std::string> log;
    auto* child = new FakeChild(log, false);
    // The same object is passed twice, once as the widget to show and once as the interface the
    // frame calls.
    QMdiSubWindow* window = f.frame->AddChild(child, child);
    f.frame->show();
    window->show();
    f.frame->mdiArea()->setActiveSubWindow(window);
    ASSERT_EQ(f.frame->ActiveChild(), child);

    // Its menu bar replaces the frame's while it is active.
    ASSERT_EQ(f.frame->menuBar()->actions().size(), 1);
    EXPECT_EQ(f.frame->menuBar()->actions()[0]->menu(), child->menu_);

    // Undo is the child's: enabled by its update, run by its handler; the
    // page field and status pane show what its update says.
    f.frame->UpdateCommands();
    EXPECT_TRUE(f.frame->Action(57643)->isEnabled());
    // Neither the child nor the frame handles 57644 here, so its action must be off although its
    // neighbour Undo is on.
    EXPECT_FALSE(f.frame->Action(57644)->isEnabled());
    f.frame->Action(57643)->trigger();
    EXPECT_EQ(log, std::vector<std::string>{"undo"});
    // The description may be shown only if the page field is too; when space is short, the
    // description has to give way first.
    EXPECT_TRUE(f.frame->displayBar()->showsPageField() ||
                !f.frame->displayBar()->showsDescription());
    EXPECT_EQ(f.frame->displayBar()->pageText(), QStringLiteral("Page 3.1"));
    EXPECT_EQ(f.frame->statusPane()->text(), QStringLiteral("12"));

    // Without it the frame's menus come back and Undo is off.
    delete window;
    QCoreApplication::processEvents();
    f.frame->UpdateCommands();
    EXPECT_EQ(f.frame->menuBar()->actions().size(), 2);
    EXPECT_FALSE(f.frame->Action(57643)->isEnabled());
    EXPECT_TRUE(f.frame->statusPane()->text().isEmpty());
}

// The order matters: edits have to be written while the schedule still holds its files.
TEST(ZMainFrame, ClosingSavesPendingEditsBeforeTheScheduleIsReleased) {
    FrameFixture f;
    std::vector<std::string> log;
    FakeOverview overview(log);
    f.frame->SetOverview(&overview);
    auto* over = new FakeChild(log, true);
    auto* edit = new FakeChild(log, false);
    f.frame->AddChild(over, over)->show();
    QMdiSubWindow* editWindow = f.frame->AddChild(edit, edit);
    f.frame->show();
    editWindow->show();
    f.frame->mdiArea()->setActiveSubWindow(editWindow);

    EXPECT_TRUE(f.frame->close());
    // The exact match also shows that the overview's window was not asked to save, although it is
    // open as well.
    EXPECT_EQ(log, (std::vector<std::string>{"edits saved", "schedule released"}));

    // With the overview active there is no view to save.
    log.clear();
    // Sub-windows are listed in order of creation by default, so entry 0 is the overview's window.
    f.frame->mdiArea()->setActiveSubWindow(f.frame->mdiArea()->subWindowList().value(0));
    f.frame->ReleaseFiles();
    // Only the last entry is compared, because switching windows may log a deactivation of the
    // edit window first.
    EXPECT_EQ(log.back(), "schedule released");
    EXPECT_EQ(std::count(log.begin(), log.end(), "edits saved"), 0);
}

// When another program comes to the front, the frame must keep its active child. Otherwise a
// session ending at that moment would find no view to save.
TEST(ZMainFrame, AnInactiveApplicationKeepsItsActiveWindow) {
    FrameFixture f;
    std::vector<std::string> log;
    FakeOverview overview(log);
    f.frame->SetOverview(&overview);
    auto* edit = new FakeChild(log, false);
    QMdiSubWindow* window = f.frame->AddChild(edit, edit);
    f.frame->show();
    window->show();
    f.frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.frame.get()));
    f.frame->mdiArea()->setActiveSubWindow(window);

    // Another program becomes active (and then the session ends).
    QEvent away(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &away);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &inactive);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.frame->ActiveChild(), edit);
    ASSERT_EQ(f.frame->menuBar()->actions().size(), 1);
    EXPECT_EQ(f.frame->menuBar()->actions()[0]->menu(), edit->menu_);
    f.frame->ReleaseFiles();
    // "edits saved" comes from ReleaseFiles, not from the application going inactive, and still
    // precedes the release of the schedule.
    EXPECT_EQ(log,
              (std::vector<std::string>{"deactivated app", "edits saved", "schedule released"}));
}

// A filter or grouping command rebuilds the file list when it changes a setting. Choosing the
// filter already in force does nothing, and Monochrome changes its setting without a rebuild.
TEST(ZMainFrame, OptionCommandsChangeTheSettingsAndRebuildTheFileList) {
    FrameFixture f;
    std::vector<std::string> log;
    FakeOverview overview(log);
    f.frame->SetOverview(&overview);
    f.frame->UpdateCommands();
    EXPECT_TRUE(f.frame->Action(command::kFilterStandard)->isChecked());

    f.frame->Action(command::kFilterSpecific)->trigger();
    f.frame->Action(command::kFilterToPrint)->trigger();
    f.frame->Action(command::kFilterToPrint)->trigger(); // back off
    f.frame->Action(command::kFilterAll)->trigger();
    f.frame->Action(command::kFilterAll)->trigger(); // already set: nothing
    f.frame->Action(command::kGroupByExtension)->trigger();
    f.frame->Action(command::kMonochrome)->trigger(); // no rebuild
    // The five rebuilds are Specific, To Print on, To Print off, All and Group by Extension. The
    // repeated All and Monochrome add none.
    EXPECT_EQ(log, std::vector<std::string>(5, "rebuild"));
    EXPECT_EQ(f.app->GetProfileInt("Options", "FileDisplay", 0), ZApp::kDisplayAll);
    // The default passed is 0, so a result of 1 shows that the entry was really written to the
    // profile; the same goes for Monochrome.
    EXPECT_EQ(f.app->GetProfileInt("Options", "GroupByExtension", 0), 1);
    EXPECT_EQ(f.app->GetProfileInt("Options", "Monochrome", 0), 1);

    // Check marks are refreshed here, and choosing one filter must clear the mark of the one
    // before.
    f.frame->UpdateCommands();
    EXPECT_TRUE(f.frame->Action(command::kFilterAll)->isChecked());
    EXPECT_FALSE(f.frame->Action(command::kFilterStandard)->isChecked());
    EXPECT_TRUE(f.frame->Action(command::kGroupByExtension)->isChecked());
    EXPECT_TRUE(f.frame->Action(command::kMonochrome)->isChecked());
}

// The click that brings the application back to the front must not also press the button beneath
// it.
TEST(ZMainFrame, ActivationReachesTheOverviewAndTheActivatingClickIsDiscarded) {
    FrameFixture f;
    std::vector<std::string> log;
    FakeOverview overview(log);
    f.frame->SetOverview(&overview);
    int statistics = 0;
    f.frame->SetCommandHandler(32852, [&] { ++statistics; });
    f.frame->show();
    // The button has to be enabled first: a disabled one ignores clicks, and the count of 0 below
    // would then prove nothing.
    f.frame->UpdateCommands();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    auto* button =
        qobject_cast<QToolButton*>(f.frame->displayBar()->widgetForAction(f.frame->Action(32852)));
    ASSERT_NE(button, nullptr);

    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &inactive);
    EXPECT_FALSE(f.frame->applicationActive());
    // This click activates the application and is swallowed, so the handler does not run; the next
    // one arrives normally.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(statistics, 0);
    EXPECT_TRUE(f.frame->applicationActive());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(statistics, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivated app", "activated"}));
}

TEST(ZMainFrame, MinimumSizeHoldsTheOverviewForm) {
    FrameFixture f;
    // The form's size is computed in pixels from its dialog template, so the limits below follow
    // the font in use instead of fixed numbers.
    const QSize form = DialogSizeInPixels(107);
    ASSERT_GT(form.width(), 179); // more than a pixel per dialog unit
    // Strictly larger, because the frame needs room around the form; in height the menu bar comes
    // on top of it.
    EXPECT_GT(f.frame->minimumSize().width(), form.width());
    EXPECT_GT(f.frame->minimumSize().height(),
              form.height() + f.frame->menuBar()->sizeHint().height());
}

// A path goes to the hook as long as no overview is set, and to the overview afterwards. HandOver
// passes the path on and also restores a minimized frame.
TEST(ZMainFrame, OpenPathGoesToTheOverviewAndHandOverRaises) {
    FrameFixture f;
    std::vector<std::string> log;
    std::vector<std::string> hooked;
    FakeOverview overview(log);
    f.frame->SetOpenPathHook([&](const std::string& text) { hooked.push_back(text); });
    f.frame->showMinimized();
    f.frame->HandOver("/src/a.c");
    EXPECT_EQ(hooked, std::vector<std::string>{"/src/a.c"});
    EXPECT_FALSE(f.frame->isMinimized());
    f.frame->SetOverview(&overview);
    f.frame->OpenPath("/src");
    EXPECT_EQ(log, std::vector<std::string>{"open /src"});
}

TEST(ZMainFrame, ContextHelpShowsThePrompts) {
    FrameFixture f;
    // Wide enough for the bar to have room for the description, which is asserted further down.
    f.frame->resize(900, 500);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    f.frame->UpdateCommands();
    // Shift+F1: what's-this mode, in which a button shows its command's prompt.
    f.frame->Action(ZMainFrame::kContextHelp)->trigger();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode applies to the whole application and would catch later clicks, so it is
    // ended before going on.
    QWhatsThis::leaveWhatsThisMode();
    QWidget* print = f.frame->displayBar()->widgetForAction(f.frame->Action(57607));
    EXPECT_EQ(print->whatsThis(), QStringLiteral("Print  scheduled pages."));

    // The description's area answers for itself (command 32832).
    ZDisplayBar* bar = f.frame->displayBar();
    f.frame->SetDescription(QStringLiteral("80x63, tab 4 (3 files shown)."));
    // Runs the event loop briefly so that the bar can take up the new description before its
    // rectangle is read.
    QTest::qWait(20);
    ASSERT_TRUE(bar->showsDescription());
    const QPoint inside = bar->descriptionRect().center();
    // The event carries the position in the bar's own coordinates and on the screen. The bar must
    // pick out the description's area by itself, since that area is not a button with a text of
    // its own.
    QHelpEvent query(QEvent::QueryWhatsThis, inside, bar->mapToGlobal(inside));
    EXPECT_TRUE(QCoreApplication::sendEvent(bar, &query));
}

TEST(ZMainFrame, BarFontFromAnyProfileValue) {
    // The bar font comes from the profile's Banner entry, whatever it holds.
    for (const char* banner :
         {"Banner.Face=No Such Face\nBanner.Height=0\n", "Banner.Height=-5\nBanner.Weight=99999\n",
          "Banner.Height=2147483647\n", "Banner.Height=240\n"}) {
        // Zero, negative and huge heights, an unknown face and an extreme weight must all end in a
        // usable font between 3 and 72 points.
        FrameFixture f(std::string("[Fonts]\n") + banner);
        const QFont& font = f.frame->displayBar()->barFont();
        EXPECT_GE(font.pointSizeF(), 3) << banner;
        EXPECT_LE(font.pointSizeF(), 72) << banner;
        EXPECT_GT(f.frame->displayBar()->descriptionMinWidth(), 4) << banner;
    }
    FrameFixture f("[Fonts]\nBanner.Height=240\n");
    // Heights count twenty to the point, so 240 gives 240 / 20 = 12. The status bar must use the
    // same font as the display bar.
    EXPECT_EQ(f.frame->displayBar()->barFont().pointSizeF(), 12);
    EXPECT_EQ(f.frame->statusBar()->font(), f.frame->displayBar()->barFont());
}

} // namespace
} // namespace marlinde
