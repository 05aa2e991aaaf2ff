// The margins every print device keeps and the area inside them.
#include "print/PrintableArea.h"

#include <gtest/gtest.h>

#include <limits>

namespace marlinde {
namespace {

TEST(PrintMargins, APdfKeepsATypicalPrintersMarginsAPrinterItsOwn) {
    struct Case {
        bool pdf;
        SheetMargins asked, hardware, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        // A PDF's default page layout (10 pt) grows to 6.35 mm on every side.
        {true, {3.53, 3.53, 3.53, 3.53}, {0, 0, 0, 0}, {6.35, 6.35, 6.35, 6.35}},
        // Wider margins of a page set-up stay.
        {true, {20, 10, 6, 30}, {0, 0, 0, 0}, {20, 10, 6.35, 30}},
        // A printer that prints closer to the edge than 6.35 mm keeps its own.
        {false, {3, 3, 3, 3}, {3, 3, 3, 3}, {3, 3, 3, 3}},
        {false, {0, 0, 0, 0}, {4.2, 4.2, 4.2, 12.7}, {4.2, 4.2, 4.2, 12.7}},
        // Odd values from a driver never go negative or NaN.
        {false, {-5, nan, 2, 2}, {nan, -1, 1, 3}, {0, 0, 2, 3}},
    };
    for (const Case& c : cases) {
        SheetMargins m = PrintMargins(c.pdf, c.asked, c.hardware);
        EXPECT_DOUBLE_EQ(m.left, c.expected.left);
        EXPECT_DOUBLE_EQ(m.top, c.expected.top);
        EXPECT_DOUBLE_EQ(m.right, c.expected.right);
        EXPECT_DOUBLE_EQ(m.bottom, c.expected.bottom);
    }
}

TEST(PrintableArea, LiesInsideTheMarginsInWholePixels) {
    // A4 at 1200 dpi: 9921 x 14031 pixels; 6.35 mm is exactly 300 pixels.
    SheetMargins m{6.35, 6.35, 6.35, 6.35};
    PixelArea a = PrintableArea(9921, 14031, 1200, 1200, m);
    EXPECT_EQ(a.left, 300);
    EXPECT_EQ(a.top, 300);
    EXPECT_EQ(a.width, 9921 - 600);
    EXPECT_EQ(a.height, 14031 - 600);
    // A part of a pixel is margin too: 1 mm at 600 dpi is 23.6 pixels.
    a = PrintableArea(1000, 1000, 600, 600, SheetMargins{1, 1, 1, 1});
    EXPECT_EQ(a.left, 24);
    EXPECT_EQ(a.width, 1000 - 48);
    // Margins wider than the sheet leave an empty area, never a negative one.
    a = PrintableArea(100, 100, 300, 300, SheetMargins{50, 50, 50, 50});
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.height, 0);
    EXPECT_LE(a.left, 100);
    a = PrintableArea(-5, 100, 1e300, 300, SheetMargins{1e300, 0, 0, 0});
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.left, 0);
}

} // namespace
} // namespace marlinde
