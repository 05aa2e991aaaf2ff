/*
 * Checks the page scroller beside the edit view: where its pieces lie, where its buttons and bar
 * take the view, how it shrinks with the window and how its pictures follow the palette. Expected
 * positions are computed from the button height and the style's scroll bar width, and expected top
 * lines from the file's own page starts, so the tests do not depend on one style or font. Each
 * test opens a fresh harness and reaches the scroller through the frame.
 */
#include "EditViewHarness.h"

#include "editing/ZScrollerBar.h"

#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

namespace marlinde {
namespace {

using test::EditHarness;

// The scroller's pieces lie one under the other without a gap: first and
// previous page, the scroll bar, next and last page, each one bar wide.
void ExpectStacked(const ZScroller& s) {
    const int bh = s.buttonHeight();
    const int width = s.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, s.scrollBar());
    EXPECT_EQ(s.width(), width);
    // The bar gets what four buttons leave over. With a height of 200 and buttons of 15 it is 140
    // high, so the lower buttons start at 170 and 185.
    const int barHeight = s.height() - 4 * bh;
    // A fatal failure returns from this helper only; the calling test goes on.
    ASSERT_GE(barHeight, 0);
    const QRect expected[] = {{0, 0, width, bh},
                              {0, bh, width, bh},
                              {0, 2 * bh + barHeight, width, bh},
                              {0, 3 * bh + barHeight, width, bh}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.button(i)->geometry(), expected[i]) << "button " << i;
        EXPECT_TRUE(s.button(i)->isVisible()) << "button " << i;
    }
    if (barHeight > 0) {
        EXPECT_EQ(s.scrollBar()->geometry(), QRect(0, 2 * bh, width, barHeight));
    }
}

TEST(ZScroller, SitsAtTheRightEdgeWithTheButtonsAroundTheWindowsOnlyScrollBar) {
    EditHarness h;
    ZScroller& s = *h.frame->scroller();
    ExpectStacked(s);
    EXPECT_GT(s.scrollBar()->height(), 4 * s.buttonHeight());
    // The view beside it shows no scroll bar of its own, and they meet at
    // the frame's right edge.
    EXPECT_FALSE(h.view().verticalScrollBar()->isVisible());
    // A point one past the view's last column is mapped, so equal x values mean neither a gap nor
    // an overlap.
    const QPoint viewRight = h.view().mapTo(h.frame, QPoint(h.view().width(), 0));
    const QPoint scrollerLeft = s.mapTo(h.frame, QPoint(0, 0));
    EXPECT_EQ(viewRight.x(), scrollerLeft.x());
    EXPECT_EQ(s.mapTo(h.frame->widget(), QPoint(s.width(), 0)).x(), h.frame->widget()->width());
    EXPECT_EQ(s.height(), h.view().height());
    // Object names and prompts, top to bottom.
    const std::pair<const char*, const char*> buttons[] = {
        {"cmd32823", "Go to first print page of document."},
        {"cmd32828", "Go to  previous print page of document."},
        {"cmd32827", "Go to next print page of document."},
        {"cmd32824", "Go to  last print page of document."}};
    // The prompts are compared exactly, including the double spaces in two of them.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.button(i)->objectName().toStdString(), buttons[i].first);
        EXPECT_EQ(s.button(i)->statusTip().toStdString(), buttons[i].second);
    }
    EXPECT_EQ(s.scrollBar()->objectName(), QStringLiteral("ctl100"));
    EXPECT_EQ(s.objectName(), QStringLiteral("ctl104"));

    // Which button a height hits.
    const int bh = s.buttonHeight();
    const int barHeight = s.height() - 4 * bh;
    // Each range includes its top and excludes its bottom. With buttons of 15 and a bar of 140, 14
    // hits button 0, 15 hits button 1, 30 to 169 is the bar and gives -1, 170 hits button 2, 185
    // button 3, and 200 is past the end.
    const std::pair<int, int> hits[] = {{0, 0},
                                        {bh - 1, 0},
                                        {bh, 1},
                                        {2 * bh, -1},
                                        {2 * bh + barHeight - 1, -1},
                                        {2 * bh + barHeight, 2},
                                        {3 * bh + barHeight, 3},
                                        {4 * bh + barHeight, -1}};
    for (const auto& [y, button] : hits)
        EXPECT_EQ(s.ButtonAt(y), button) << "y " << y;
}

TEST(ZScroller, ButtonsGoToTheFirstPreviousNextAndLastPrintPage) {
    EditHarness h;
    ZScroller& s = *h.frame->scroller();
    ZEditView& v = h.view();
    const std::uint32_t second = h.file->NextPageStart(0);
    const std::uint32_t third = h.file->NextPageStart(second);
    ASSERT_LT(third, v.lastLine());
    // Starting inside the second page shows that the next button goes to a page start rather than
    // a fixed distance down.
    v.ScrollTo(second + 2);
    struct Step {
        int button;
        std::uint32_t top;
    };
    const Step steps[] = {{2, third},
                          {1, second},
                          {1, h.file->PageStart(second)},
                          {3, v.lastLine() - v.linesPerScreen() + 1},
                          {0, 0}};
    for (const Step& step : steps) {
        QTest::mouseClick(s.button(step.button), Qt::LeftButton);
        EXPECT_EQ(v.topLine(), step.top) << "button " << step.button;
    }
    // The scroll bar moves the view, and follows it.
    s.scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(v.topLine(), 1u);
    v.ScrollTo(v.lastLine());
    EXPECT_EQ(s.scrollBar()->value(), 100);
    // A wheel turn over the bar scrolls lines, as over the text.
    v.ScrollTo(10);
    const QPoint at(s.scrollBar()->width() / 2, s.scrollBar()->height() / 2);
    // An angle delta of -120 is one wheel notch downwards, which Qt's setting turns into
    // wheelScrollLines() lines.
    QWheelEvent wheel(at, s.scrollBar()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(s.scrollBar(), &wheel);
    EXPECT_EQ(v.topLine(), 10u + static_cast<std::uint32_t>(QApplication::wheelScrollLines()));
}

TEST(ZScroller, ANarrowWindowKeepsTheFourButtonsAndTheScrollBarShrinks) {
    EditHarness h;
    ZScroller& s = *h.frame->scroller();
    // Taken before any resize, as the height that both smaller windows must stay below.
    const int tall = s.scrollBar()->height();
    for (const QSize size : {QSize(160, 140), QSize(60, 40)}) {
        SCOPED_TRACE(size.width());
        h.frame->resize(size);
        // Pending layout events must be handled before the geometry is read.
        QApplication::processEvents();
        ExpectStacked(s);
        EXPECT_LT(s.scrollBar()->height(), tall);
        EXPECT_GE(s.height(), 4 * s.buttonHeight());
        // The height check alone would pass for a scroller reaching outside the frame, so its
        // rectangle is also tested in frame coordinates.
        const QRect inFrame(s.mapTo(h.frame, QPoint(0, 0)), s.size());
        EXPECT_TRUE(h.frame->rect().contains(inFrame)) << "the scroller is cut off";
    }
    // The buttons still act.
    h.view().ScrollTo(5);
    QTest::mouseClick(s.button(0), Qt::LeftButton);
    EXPECT_EQ(h.view().topLine(), 0u);
}

TEST(ZScroller, ButtonPicturesAreDrawnInThePalettesButtonTextColour) {
    EditHarness h;
    ZScroller& s = *h.frame->scroller();
    // A dark theme's palette: light pictures on dark buttons.
    QPalette dark = s.palette();
    dark.setColor(QPalette::Button, QColor(40, 40, 40));
    dark.setColor(QPalette::ButtonText, QColor(250, 250, 250));
    // The buttons are child widgets and inherit this palette from the scroller.
    s.setPalette(dark);
    std::vector<QImage> pictures;
    for (int i = 0; i < 4; ++i) {
        const QImage image = s.button(i)->grab().toImage();
        // Counts pixels brighter than 200, a limit between the button grey of 40 and the text grey
        // of 250, so the plain background adds nothing.
        int light = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                light += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
        EXPECT_GE(light, 8) << "button " << i << " shows no picture";
        pictures.push_back(image);
    }
    // Four different pictures: first and last page carry a bar the others lack.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " and " << j;
}

} // namespace
} // namespace marlinde
