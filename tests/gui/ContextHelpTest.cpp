#include "SoftPageHarness.h"

#include "app/HelpTopics.h"
#include "editing/ZPageRangeBar.h"
#include "editing/ZScrollerBar.h"
#include "editing/ZTitleBar.h"
#include "shell/ZDisplayBar.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QWhatsThis>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

using test::SoftPageWindows;

struct HelpPoint {
    const char* where;
    QWidget* widget;
    QPoint at; // in the widget
    int context;
};

// Shift+F1, then a click at the point: the context help topic shown.
int ClickForHelp(ZMainFrame& frame, const HelpPoint& p) {
    QSignalSpy shown(&frame, &ZMainFrame::helpShown);
    frame.UpdateCommands();
    frame.Action(ZMainFrame::kContextHelp)->trigger();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode()) << p.where;
    QTest::mouseClick(p.widget, Qt::LeftButton, Qt::NoModifier, p.at);
    if (QWhatsThis::inWhatsThisMode())
        QWhatsThis::leaveWhatsThisMode();
    QWhatsThis::hideText();
    return shown.count() == 1 ? shown.at(0).at(0).toInt() : -1;
}

// A click in what's-this mode shows the topic of what the window under the
// point answers: the overview's controls and its own background, the editing
// window's view, scroller buttons and bars, the tool bar's buttons and page
// field; Print and To Parent Directory answer their editing-window topics
// while an editing window is active.
TEST(ContextHelp, TheWindowUnderThePointAnswersItsHelpContext) {
    SoftPageWindows w;
    ZMainFrame& frame = *w.frame;
    ZOverView& over = *w.overview->view();
    ZDisplayBar& bar = *frame.displayBar();
    auto button = [&](int id) { return bar.widgetForAction(frame.Action(id)); };
    auto centre = [](QWidget* widget) { return widget->rect().center(); };

    w.frame->mdiArea()->setActiveSubWindow(w.overview);
    QWidget* refresh = over.findChild<QWidget*>(QStringLiteral("ctl35004"));
    QWidget* files = over.fileList()->viewport();
    const std::vector<HelpPoint> overview = {
        {"Refresh", refresh, centre(refresh), 0x10000 + 35004},
        {"file list", files, QPoint(4, 4), 0x10000 + 1023},
        {"overview background", &over, QPoint(over.width() - 2, over.height() - 2), 0x20003},
        {"Print button", button(57607), centre(button(57607)), 0x1E107},
        {"To Parent Directory", button(32811), centre(button(32811)), 0x1802B},
    };
    for (const HelpPoint& p : overview)
        EXPECT_EQ(ClickForHelp(frame, p), p.context) << p.where;

    over.openFileDisplay(*w.File("a.c"));
    ZEditFrame* edit = w.Active();
    ASSERT_NE(edit, nullptr);
    edit->resize(600, 400);
    QApplication::processEvents();
    frame.UpdateCommands();
    QTest::qWait(20);
    ASSERT_TRUE(bar.showsPageField());
    QWidget* first = edit->scroller()->button(0);
    QWidget* range = edit->pageRangeBar();
    const std::vector<HelpPoint> editing = {
        {"editing view", edit->view()->viewport(), QPoint(10, 10), ZEditFrame::kWindowHelp},
        {"first page button", first, centre(first), 0x10000 + 32823},
        {"page range bar", range, QPoint(range->width() - 3, range->height() / 2), 0x50000 + 105},
        {"Print button", button(57607), centre(button(57607)), 0x103E6},
        {"To Parent Directory", button(32811), centre(button(32811)), 0x103E5},
        {"Undo button", button(57643), centre(button(57643)), 0x10000 + 57643},
        {"page field", &bar, bar.pageRect().center(), 0x10000 + 32832},
    };
    for (const HelpPoint& p : editing)
        EXPECT_EQ(ClickForHelp(frame, p), p.context) << p.where;
}

// F1 with the focus on `focus` (none: on nothing): the topic shown, -1 when
// none was.
int PressF1(ZMainFrame& frame, QWidget* focus) {
    QApplication::setActiveWindow(&frame); // the last topic shown took it
    if (focus != nullptr) {
        focus->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), focus);
    } else if (QWidget* had = QApplication::focusWidget()) {
        had->clearFocus();
    }
    QSignalSpy shown(&frame, &ZMainFrame::helpShown);
    frame.UpdateCommands();
    QTest::keyClick(focus != nullptr ? focus : &frame, Qt::Key_F1);
    QWhatsThis::hideText();
    return shown.count() == 1 ? shown.at(0).at(0).toInt() : -1;
}

// F1 shows the topic of the focused control by the numbers context help
// answers for it (the overview's lists and buttons, the editing window's
// view, page range and title boxes), and with the focus on nothing of a
// window's own the active window's topic.
TEST(ContextHelp, F1ShowsTheTopicOfTheFocusedControlOrTheActiveWindow) {
    SoftPageWindows w;
    ZMainFrame& frame = *w.frame;
    ZOverView& over = *w.overview->view();
    over.openFileDisplay(*w.File("a.c"));
    ZEditFrame* edit = w.Active();
    ASSERT_NE(edit, nullptr);
    edit->resize(600, 400);
    QApplication::processEvents();
    QTest::qWait(20);
    // A page break begun on a text line: the title box has the focus.
    ZEditView& view = *edit->view();
    view.ScrollTo(view.file()->ContentsLines() + 3);
    QTest::mouseClick(
        view.viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(view.characterWidth() * 3, view.textRect().top() + view.lineHeight() * 3 / 2));
    QTest::keyClick(&view, Qt::Key_Insert);
    ASSERT_TRUE(view.editing());
    QLineEdit* title = edit->titleBar()->editBox();
    EXPECT_EQ(PressF1(frame, title), 0x50000 + 106) << "title box";
    QTest::keyClick(title, Qt::Key_Escape);
    ASSERT_FALSE(view.editing());
    EXPECT_EQ(PressF1(frame, &view), ZEditFrame::kWindowHelp) << "editing view";
    EXPECT_EQ(PressF1(frame, edit->pageRangeBar()->editBox()), 0x50000 + 105) << "page range box";
    EXPECT_EQ(PressF1(frame, nullptr), ZEditFrame::kWindowHelp) << "editing window, no focus";

    w.frame->mdiArea()->setActiveSubWindow(w.overview);
    QWidget* refresh = over.findChild<QWidget*>(QStringLiteral("ctl35004"));
    struct Focused {
        const char* where;
        QWidget* widget;
        int context;
    };
    const std::vector<Focused> overview = {
        {"file list", over.fileList(), 0x10000 + 1023},
        {"schedule list", over.scheduleList(), 0x10000 + 1024},
        {"Refresh", refresh, 0x10000 + 35004},
        {"overview, no focus", nullptr, 0x20003},
    };
    for (const Focused& f : overview)
        EXPECT_EQ(PressF1(frame, f.widget), f.context) << f.where;
}

// Every number a window answers has a topic to show.
TEST(ContextHelp, EveryAnsweredContextHasATopic) {
    for (int context : {0x10000 + 35004, 0x10000 + 1023, 0x10000 + 1024, 0x20003, 0x20002,
                        0x10000 + 32823, 0x50000 + 104, 0x50000 + 105, 0x50000 + 106, 0x103E6,
                        0x103E5, 0x10000 + 32832, 0x30000 + 1056})
        EXPECT_FALSE(HelpTopicText(context).empty()) << std::hex << context;
    EXPECT_EQ(HelpTopicText(0x10000 + 1), "");
}

} // namespace
} // namespace marlinde
