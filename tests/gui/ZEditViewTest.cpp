#include "EditViewHarness.h"

#include "engine/PageBreak.h"

#include <QScrollBar>

namespace marlinde {
namespace {

using test::EditHarness;

// A short file: everything fits on one screen.
std::string ShortSource() {
    return "int a;\nint b;\n//* Top */\nint c;\n";
}

TEST(ZEditViewNavigation, KeysAndScrollBarMoveTheTopLineWithinTheFile) {
    EditHarness h;
    ZEditView& v = h.view();
    const std::uint32_t last = v.lastLine();
    const std::uint32_t screen = v.linesPerScreen();
    ASSERT_GT(last, screen) << "the fixture must be longer than a screen";
    EXPECT_EQ(v.topLine(), 0u);
    EXPECT_EQ(v.pageField().toStdString(), "Page " + FormatPageNumber(h.file->PageNumberOfLine(0)));

    h.Key(Qt::Key_PageDown);
    EXPECT_EQ(v.topLine(), screen);
    h.Key(Qt::Key_Up);
    EXPECT_EQ(v.topLine(), screen - 1);
    h.Key(Qt::Key_PageUp);
    EXPECT_EQ(v.topLine(), 0u);
    h.Key(Qt::Key_Up); // never below the first line
    EXPECT_EQ(v.topLine(), 0u);

    // Ctrl+Page Down goes to the start of the next page, Ctrl+Page Up back.
    h.Key(Qt::Key_PageDown, Qt::ControlModifier);
    const std::uint32_t next = v.topLine();
    EXPECT_EQ(next, h.file->NextPageStart(0));
    h.file->SeekDisplayLine(next);
    EXPECT_EQ(h.file->LineWithinPage(), 0u);
    h.Key(Qt::Key_Down);
    h.Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(v.topLine(), next);
    h.Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_LT(v.topLine(), next);

    // Ctrl+End shows the last screen; Ctrl+Home the first line.
    h.Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v.topLine(), last - screen + 1);
    h.Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(v.topLine(), 0u);

    // The thumb maps 0..100 onto the lines; 100 puts the last line at the top.
    QScrollBar* bar = v.scrollBar();
    bar->setSliderPosition(100);
    EXPECT_EQ(v.topLine(), last);
    EXPECT_EQ(bar->value(), 100);
    h.Key(Qt::Key_Down); // line down at the last line keeps it there
    EXPECT_EQ(v.topLine(), last);
    bar->setSliderPosition(50);
    EXPECT_EQ(v.topLine(), last * 50 / 100);
    bar->setSliderPosition(0);
    EXPECT_EQ(v.topLine(), 0u);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(v.topLine(), screen);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(v.topLine(), screen - 1);
}

TEST(ZEditViewNavigation, BottomOfAShortFileIsItsFirstLineAndScrollingDeselects) {
    EditHarness h(ShortSource());
    ZEditView& v = h.view();
    ASSERT_LT(v.lastLine(), v.linesPerScreen());
    h.Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(v.topLine(), 0u);

    const std::uint32_t text = h.Find(PageModel::kTextLine);
    h.Click(text);
    EXPECT_EQ(v.selectedLine(), text);
    h.Key(Qt::Key_Down);
    EXPECT_EQ(v.selectedLine(), ZEditView::kNone);
    h.Click(text);
    EXPECT_NE(v.selectedLine(), ZEditView::kNone);
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(h.viewport(), &wheel);
    EXPECT_EQ(v.selectedLine(), ZEditView::kNone);
}

TEST(ZEditViewNavigation, TheWheelScrollsBySettingLinesAndIndicatorsFollow) {
    EditHarness h;
    ZEditView& v = h.view();
    QApplication::setWheelScrollLines(3);
    auto wheel = [&](int angle) {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(h.viewport(), &event);
    };
    wheel(-120);
    EXPECT_EQ(v.topLine(), 3u);
    wheel(-60); // half a notch waits for the other half
    EXPECT_EQ(v.topLine(), 3u);
    wheel(-60);
    EXPECT_EQ(v.topLine(), 6u);
    wheel(240);
    EXPECT_EQ(v.topLine(), 0u);

    // The page field shows the page of the top line.
    h.Key(Qt::Key_PageDown, Qt::ControlModifier);
    h.Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(v.pageField().toStdString(),
              "Page " + FormatPageNumber(h.file->PageNumberOfLine(v.topLine())));
    EXPECT_NE(v.pageField().toStdString(), "Page " + FormatPageNumber(h.file->PageNumberOfLine(0)));

    // The source line under the pointer; nothing over the contents or a
    // page-break line.
    h.Key(Qt::Key_Home, Qt::ControlModifier);
    const std::uint32_t text = h.Find(PageModel::kTextLine);
    QTest::mouseMove(h.viewport(), h.PointOf(text));
    char expected[8];
    std::snprintf(expected, sizeof expected, "%05u", h.file->SourceLineNumber(text));
    EXPECT_EQ(v.sourceLineField(), expected);
    QTest::mouseMove(h.viewport(), h.PointOf(0));
    EXPECT_EQ(v.sourceLineField(), "");
}

} // namespace
} // namespace marlinde
