#include "EditViewHarness.h"

#include "editing/ZScrollerBar.h"

#include <QMenuBar>
#include <QPushButton>

namespace marlinde {
namespace {

using test::EditHarness;

// The centre of `widget` in the frame's coordinates.
QPoint CentreIn(const QWidget& widget, const QWidget& frame) {
    return widget.mapTo(&frame, widget.rect().center());
}

TEST(EditWindowFrame, ScrollerButtonsAnswerTheirCommandsAndBarsTheirIds) {
    EditHarness h;
    const ZEditFrame& frame = *h.frame;
    const ZScroller& scroller = *frame.scroller();
    const ZPageRangeBar& range = *frame.pageRangeBar();
    const struct {
        const char* what;
        const QWidget* widget;
        int context;
    } cases[] = {
        {"first page", scroller.button(0), 0x10000 + 32823},
        {"previous page", scroller.button(1), 0x10000 + 32828},
        {"next page", scroller.button(2), 0x10000 + 32827},
        {"last page", scroller.button(3), 0x10000 + 32824},
        {"scroll bar", scroller.scrollBar(), 0x50000 + 104},
        {"mode button", range.modeButton(), 0x50000 + 105},
        {"range box", range.editBox(), 0x50000 + 105},
        {"view", h.viewport(), ZEditFrame::kWindowHelp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(frame.HelpHitTest(CentreIn(*c.widget, frame)), c.context);
    }
    // The scroll bar's ends, next to the buttons, are the bar's too.
    const QScrollBar& bar = *scroller.scrollBar();
    EXPECT_EQ(frame.HelpHitTest(bar.mapTo(&frame, QPoint(1, 0))), 0x50000 + 104);
    EXPECT_EQ(frame.HelpHitTest(bar.mapTo(&frame, QPoint(1, bar.height() - 1))), 0x50000 + 104);

    // The title bar answers only while it shows (during a title edit).
    const QPoint top = h.viewport()->mapTo(&frame, QPoint(h.viewport()->width() / 2, 1));
    EXPECT_EQ(frame.HelpHitTest(top), ZEditFrame::kWindowHelp);
    h.frame->titleBar()->show();
    QApplication::processEvents();
    EXPECT_EQ(frame.HelpHitTest(CentreIn(*frame.titleBar(), frame)), 0x50000 + 106);
}

// A double click as the desktop delivers it, the pointer first moved there:
// press, release, double click, release.
void DoubleClick(QWidget& widget, QPoint at) {
    QTest::mouseMove(&widget, at);
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent click(QEvent::MouseButtonDblClick, at, widget.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &click);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

// The range "1-x" was refused: the focus is in its box, the caret on the x.
void CaretOnTheError(ZPageRangeBar& range) {
    EXPECT_TRUE(range.editBox()->hasFocus());
    EXPECT_EQ(range.editBox()->text(), QStringLiteral("1-x"));
    EXPECT_EQ(range.editBox()->cursorPosition(), 2);
    EXPECT_FALSE(range.editBox()->hasSelectedText());
}

TEST(EditWindowFrame, ARangeInErrorHoldsTheWindowWhereItIs) {
    EditHarness h;
    ZPageRangeBar& range = *h.frame->pageRangeBar();
    range.modeButton()->click();
    range.editBox()->selectAll();
    QTest::keyClicks(range.editBox(), QStringLiteral("1-x"));
    QTest::keyClick(range.editBox(), Qt::Key_Return);
    ASSERT_EQ(h.Messages(), std::vector<int>{1056});
    // A point on the window's title bar, above its contents.
    ZEditFrame& frame = *h.frame;
    const QPoint title(frame.width() / 2, frame.widget()->geometry().top() / 2);
    ASSERT_GT(title.y(), 0);

    // Maximising by a double click: refused, with the message once more.
    DoubleClick(frame, title);
    EXPECT_FALSE(frame.isMaximized());
    EXPECT_EQ(h.Messages().size(), 2u);
    CaretOnTheError(range);
    // The message box hands the window back: the caret stays on the error.
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(h.mainFrame.get());
    QApplication::processEvents();
    CaretOnTheError(range);
    // Dragging it away: it stays.
    const QPoint before = frame.pos();
    QTest::mousePress(&frame, Qt::LeftButton, Qt::NoModifier, title);
    QTest::mouseMove(&frame, title + QPoint(40, 30));
    QTest::mouseRelease(&frame, Qt::LeftButton, Qt::NoModifier, title + QPoint(40, 30));
    EXPECT_EQ(frame.pos(), before);
    EXPECT_EQ(h.Messages().size(), 3u);

    // Corrected, the same double click maximises it.
    range.editBox()->setText(QStringLiteral("1"));
    QTest::keyClick(range.editBox(), Qt::Key_Return);
    DoubleClick(frame, title);
    EXPECT_TRUE(frame.isMaximized());
    EXPECT_EQ(h.Messages().size(), 3u);
}

// Maximised, the window's controls sit in the main frame's menu bar; they,
// the system menu there and the Window menu's arrangements all wait for the
// range's correction, as the title bar does.
TEST(EditWindowFrame, ARangeInErrorHoldsTheMaximisedWindowsControlsAndTheWindowMenu) {
    EditHarness h;
    ZEditFrame& frame = *h.frame;
    frame.showMaximized();
    QApplication::processEvents();
    QMenuBar& menus = *h.mainFrame->menuBar();
    QWidget* controls = menus.cornerWidget(Qt::TopRightCorner);
    QWidget* systemMenu = menus.cornerWidget(Qt::TopLeftCorner);
    ASSERT_NE(controls, nullptr);
    ASSERT_NE(systemMenu, nullptr);
    ZPageRangeBar& range = *frame.pageRangeBar();
    range.modeButton()->click();
    QTest::keyClicks(range.editBox(), QStringLiteral("1-x"));
    QTest::keyClick(range.editBox(), Qt::Key_Return);
    ASSERT_EQ(h.Messages().size(), 1u);

    // Minimise (the first of the three buttons), restore (the second), the
    // system menu's icon, then Cascade and Tile: each once refused.
    const QPoint minimise(controls->width() / 6, controls->height() / 2);
    const QPoint restore(controls->width() / 2, controls->height() / 2);
    std::size_t asked = 1;
    for (const QPoint& at : {minimise, restore}) {
        QTest::mouseClick(controls, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        EXPECT_TRUE(frame.isMaximized());
        EXPECT_EQ(h.Messages().size(), ++asked);
        CaretOnTheError(range);
    }
    QTest::mouseClick(systemMenu, Qt::LeftButton, Qt::NoModifier, systemMenu->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(h.Messages().size(), ++asked);
    // A double click there would close the window: refused, asked once.
    DoubleClick(*systemMenu, systemMenu->rect().center());
    EXPECT_FALSE(h.frame.isNull());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(h.Messages().size(), ++asked);
    CaretOnTheError(range);
    for (int id : {ZMainFrame::kWindowCascade, ZMainFrame::kWindowTile}) {
        h.mainFrame->UpdateCommands();
        h.mainFrame->Action(id)->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(frame.isMaximized()) << id;
        EXPECT_EQ(h.Messages().size(), ++asked) << id;
        CaretOnTheError(range);
    }

    // Corrected, the minimise button minimises it.
    range.editBox()->setText(QStringLiteral("1"));
    QTest::keyClick(range.editBox(), Qt::Key_Return);
    QTest::mouseClick(controls, Qt::LeftButton, Qt::NoModifier, minimise);
    QApplication::processEvents();
    EXPECT_TRUE(frame.isMinimized());
    EXPECT_EQ(h.Messages().size(), asked);
}

} // namespace
} // namespace marlinde
