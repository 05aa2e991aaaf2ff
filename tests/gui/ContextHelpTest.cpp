#include "SoftPageHarness.h"

#include "app/HelpTopics.h"
#include "editing/ZPageRangeBar.h"
#include "editing/ZScrollerBar.h"
#include "shell/ZDisplayBar.h"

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
