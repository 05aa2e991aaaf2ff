/*
 * Puts an editing window's page range bar and scroller through several states and saves a picture
 * of each, for a person to look at. The page range test walks one window from automatic to an
 * accepted and then a refused range, so its steps depend on their order. Checks before some
 * pictures make sure the state shown is the intended one.
 */
#include "../EditViewHarness.h"
#include "ScreensSupport.h"

#include "editing/ZScrollerBar.h"

#include <QPushButton>

namespace marlinde {
namespace {

using test::EditHarness;

// Writes the picture to the screens folder and checks it is not blank.
void Save(const QImage& image, const char* name) {
    EXPECT_TRUE(test::SaveImage(image, name)) << name << " is blank or not written";
}

// A C file of six plain pages at 20 lines a page.
std::string SixPages() {
    std::string s;
    // 114 lines overrun five pages of 20 (100) and fit in six (120); at 19 lines a page they fill
    // six exactly.
    for (int i = 1; i <= 114; ++i)
        s += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    return s;
}

TEST(EditBarsScreens, PageRangeBarAutoManualAndARefusedRange) {
    EditHarness h(SixPages());
    h.frame->resize(560, 360);
    QApplication::processEvents();
    ZPageRangeBar& bar = *h.frame->pageRangeBar();
    Save(h.frame->grab().toImage(), "edit-range-auto");
    bar.modeButton()->click();
    Save(h.frame->grab().toImage(), "edit-range-manual-empty");
    // Typed out of order on purpose: the box must come back sorted and with its count, 2, 3 and 5
    // making three pages.
    QTest::keyClicks(bar.editBox(), QStringLiteral("5 2-3"));
    QTest::keyClick(bar.editBox(), Qt::Key_Return);
    ASSERT_EQ(bar.editBox()->text(), QStringLiteral("2-3 5 (3)"));
    Save(h.frame->grab().toImage(), "edit-range-manual");
    bar.editBox()->setFocus(Qt::TabFocusReason);
    bar.editBox()->setText(QStringLiteral("5-3"));
    QTest::keyClick(bar.editBox(), Qt::Key_Return);
    ASSERT_EQ(h.Messages(), std::vector<int>{1056});
    // The harness hands the refusal over as a message number, so the message box is drawn into the
    // picture separately.
    Save(test::WithMessage(h.frame->grab().toImage(), 1056), "edit-range-refused");
}

TEST(EditBarsScreens, ScrollerInAWideAndANarrowWindow) {
    EditHarness h(SixPages());
    h.frame->resize(720, 520);
    QApplication::processEvents();
    Save(h.frame->grab().toImage(), "edit-scroller-wide");
    h.frame->resize(150, 60); // held at the height the four buttons need
    QApplication::processEvents();
    const ZScroller& s = *h.frame->scroller();
    EXPECT_GE(s.height(), 4 * s.buttonHeight());
    Save(h.frame->grab().toImage(), "edit-scroller-narrow");
}

} // namespace
} // namespace marlinde
