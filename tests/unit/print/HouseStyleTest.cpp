/*
 * Checks the arithmetic that turns stored fonts and style values into device fonts, page
 * capacities and the sample picture. Heights are stored in twentieths of a point and scaled by the
 * device's pixels per inch, and the recording device then reports made-up metrics for the scaled
 * fonts. The capacity test feeds those metrics through ComputeCapacities into CheckHouseStyle, and
 * the sample test compares each drawn text with a position worked out by hand.
 */
#include "print/HouseStyle.h"
#include "print/HouseFonts.h"
#include "print/RecordingPrintDevice.h"

#include <gtest/gtest.h>

#include <climits>

namespace marlinde {
namespace {

// An inch has 1440 twentieths of a point, so a stored 200 at 600 pixels per inch is 200 * 600 /
// 1440 = 83.3, cut to 83. The sign is turned round: on Windows a negative font height asks for the
// character height rather than the cell height.
TEST(DeviceFonts, HeightFollowsPrinterResolution) {
    EXPECT_EQ(CreateScaledFont(DefaultFont(FontId::Text), 600).height, -83);
    EXPECT_EQ(CreateScaledFont(DefaultFont(FontId::Header), 600).height, -58);
    EXPECT_EQ(CreateScaledFont(DefaultFont(FontId::Text), 96).height, -13);
    // Truncation toward zero, also for a negative height read from a profile.
    EXPECT_EQ(CreateScaledFont(StoredFont{"x", -200, 400, false}, 600).height, 83);
    EXPECT_EQ(CreateScaledFont(StoredFont{"x", 0, 400, false}, 600).height, 0);
    // Garbage heights cannot overflow.
    EXPECT_EQ(CreateScaledFont(StoredFont{"x", INT_MAX, 400, false}, 4800).height, -INT_MAX);
    // 200 * 300 / 1440 is 41.7, so rounding to the nearest pixel would give -42 and fail here.
    const DeviceFont bold = CreateScaledFont(DefaultFont(FontId::Bold), 300);
    EXPECT_EQ(bold, (DeviceFont{"Courier New", -41, 700, false}));
}

TEST(HouseFonts, ElevenNamedFontsWithTheirDefaults) {
    HouseFonts fonts;
    EXPECT_EQ(fonts.Font(FontId::Comment), (StoredFont{"Courier New", 200, 400, true}));
    EXPECT_EQ(fonts.Font(FontId::Small), (StoredFont{"MS Sans Serif", 160, 400, false}));
    EXPECT_EQ(fonts.Font(FontId::CommentMono), (StoredFont{"Courier New", 190, 400, true}));
    EXPECT_STREQ(FontName(FontId::BoldMono), "BoldMono");
    // This is a copy, so the new footer height takes effect only through SetPrinting.
    PrintingFonts printing = fonts.Printing();
    EXPECT_EQ(printing, DefaultPrintingFonts());
    printing.footer.height = 120;
    fonts.SetPrinting(printing);
    EXPECT_EQ(fonts.Font(FontId::Footer).height, 120);
    // Display is not one of the printing fonts, so SetPrinting must leave it as it was.
    EXPECT_EQ(fonts.Font(FontId::Display).face, "Courier");
}

// A printer whose header font (-58 at 600 pixels per inch) is `headerWidth`
// wide and whose other fonts are `textWidth` wide and 24 high.
std::unique_ptr<RecordingPrintDevice> Printer(int width, int height, int headerWidth,
                                              int textWidth) {
    auto device = std::make_unique<RecordingPrintDevice>(width, height, 600);
    // Fonts are told apart by their scaled height alone. A change to the default header height or
    // to the 600 pixels per inch would give the header textWidth without any error.
    device->metricsFor = [=](const DeviceFont& font) {
        return FontMetrics{font.height == -58 ? headerWidth : textWidth, 24, 2};
    };
    return device;
}

// Three limits are tested in turn: line width against page width / text width (1001), line width
// plus 20 against page width / header width (1002), and lines per page against page height / 24 -
// 2 (1003). For 990 pixels and a header 10 wide there is room for 99 characters, one short of 80 +
// 20.
TEST(HouseStyle, CapacityChecksInOrder) {
    struct Case {
        int width, height, headerWidth, textWidth, lineWidth, linesPerPage, result;
    } cases[] = {
        {960, 1600, 5, 10, 100, 63, 1001}, // 96 text characters
        {960, 1600, 5, 10, 96, 63, 0},
        {990, 1600, 10, 9, 80, 63, 1002},  // 80 + 20 > 99
        {1000, 1600, 10, 9, 80, 63, 0},    // 100 is enough
        {1000, 1600, 10, 9, 80, 65, 1003}, // 1600 / 24 - 2 = 64 lines
        {1000, 1600, 10, 9, 80, 64, 0},
        {960, 1600, 20, 10, 100, 99, 1001}, // the first failure wins
        {1000, 1600, 0, 0, 80, 63, 0},      // a font measuring 0 does not divide by zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " " << c.lineWidth << " " << c.result);
        auto device = Printer(c.width, c.height, c.headerWidth, c.textWidth);
        // Starting from the reset choice keeps the default header font, whose height Printer looks
        // for.
        HouseStyleChoice choice = ResetHouseStyleChoice();
        choice.lineWidth = c.lineWidth;
        choice.linesPerPage = c.linesPerPage;
        EXPECT_EQ(CheckHouseStyle(choice, ComputeCapacities(*device, choice.fonts)), c.result);
    }
}

TEST(HouseStyle, DialogValuesResetAndFontChoice) {
    // The values are line width, lines per page, highlighting and commenting, in that order.
    HouseStyleSettings settings{100, 70, 0, 2};
    PrintingFonts fonts = DefaultPrintingFonts();
    fonts.text.face = "Other";
    HouseStyleChoice choice = HouseStyleChoiceFrom(settings, fonts);
    EXPECT_FALSE(choice.highlight);
    EXPECT_TRUE(choice.italics); // commenting 2 shows italics on
    EXPECT_EQ(choice.lineWidth, 100);
    EXPECT_EQ(choice.linesPerPage, 70);

    const HouseStyleChoice reset = ResetHouseStyleChoice();
    EXPECT_EQ(reset, (HouseStyleChoice{true, true, 80, 63, DefaultPrintingFonts()}));

    // Bold italic 12 points from "&Text...": weight and slant are not used.
    ChooseTextFont(choice, "Liberation Mono", 120);
    // One choice of text font sets three fonts. All take the face and 120 * 2 = 240 as height,
    // while bold keeps its 700 and comment its slant.
    EXPECT_EQ(choice.fonts.text, (StoredFont{"Liberation Mono", 240, 400, false}));
    EXPECT_EQ(choice.fonts.bold, (StoredFont{"Liberation Mono", 240, 700, false}));
    EXPECT_EQ(choice.fonts.comment, (StoredFont{"Liberation Mono", 240, 400, true}));
    // The header font, unlike the text font, takes over the weight and slant chosen, and the
    // footer does not follow it.
    ChooseHeaderFont(choice, "Arial", 70, 700, true);
    EXPECT_EQ(choice.fonts.header, (StoredFont{"Arial", 140, 700, true}));
    EXPECT_EQ(choice.fonts.footer, DefaultPrintingFonts().footer);
}

TEST(HouseStyle, SampleShowsCapacitiesSwitchesAndFonts) {
    struct Case {
        bool highlight, italics;
        const char* third;
        FontId thirdFont;
        const char* fourth;
        FontId fourthFont;
    } cases[] = {
        {true, true, "Highlighting.", FontId::Bold, "Italic Comments.", FontId::Comment},
        {false, false, "No Highlighting.", FontId::Text, "Roman Comments.", FontId::Text},
    };
    for (const Case& c : cases) {
        RecordingPrintDevice screen(400, 300, 96);
        screen.pagesStarted = 1;
        // Header and footer are recognised by their height: 140 * 96 / 1440 = 9.3, cut to -9. They
        // measure 12 high and the text fonts 16.
        screen.metricsFor = [](const DeviceFont& font) {
            return FontMetrics{5, font.height == -9 ? 12 : 16, 2}; // header/footer -9 at 96
        };
        HouseStyleChoice choice = ResetHouseStyleChoice();
        choice.highlight = c.highlight;
        choice.italics = c.italics;
        DrawHouseStyleSample(screen, SampleRect{2, 2, 198, 148}, choice,
                             HouseStyleCapacities{120, 96, 64}, "18 DEC 26");
        const auto font = [](FontId id) { return CreateScaledFont(DefaultFont(id), 96); };
        using T = RecordingPrintDevice::DrawnText;
        // Right-aligned texts end at 198: "<Title>" has 7 characters of 5 pixels, so it starts at
        // 198 - 35. Text rows are 18 apart, the 16 of the cell plus the 2 of the metrics, and the
        // first lies two rows below the top. The footer stands one 12 pixel cell above the bottom
        // edge 148, with its page number starting at the middle, (2 + 198) / 2 = 100.
        const std::vector<T> expected = {
            {1, 2, 2, "Header up to 120 chars", font(FontId::Header)},
            {1, 198 - 35, 2, "<Title>", font(FontId::Header)},
            {1, 2, 2 + 36, "Text| Up to 96 chars wide", font(FontId::Text)},
            {1, 2, 2 + 54, "area| and 64 lines deep.", font(FontId::Text)},
            {1, 2, 2 + 72, c.third, font(c.thirdFont)},
            {1, 2, 2 + 90, c.fourth, font(c.fourthFont)},
            {1, 2, 148 - 12, "18 DEC 26", font(FontId::Footer)},
            {1, 100, 148 - 12, "1", font(FontId::Footer)},
            {1, 198 - 30, 148 - 12, "FOOTER", font(FontId::Footer)},
        };
        // Has to stop the test on a mismatch, since the loop below indexes both lists by the
        // expected length.
        ASSERT_EQ(screen.texts.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].text);
            EXPECT_EQ(screen.texts[i].text, expected[i].text);
            EXPECT_EQ(screen.texts[i].x, expected[i].x);
            EXPECT_EQ(screen.texts[i].y, expected[i].y);
            EXPECT_EQ(screen.texts[i].font, expected[i].font);
        }
    }
}

} // namespace
} // namespace marlinde
