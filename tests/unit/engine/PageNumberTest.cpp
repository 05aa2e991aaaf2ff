/*
 * Pins down page numbers held as a major and a minor part in one signed key: how they order,
 * print, parse and step at page breaks. The later tests lay such numbers out as index lines and
 * page-break lines of a given width, counted in characters rather than bytes. Each test feeds
 * literal inputs to free functions and compares whole results, so no state passes between tests
 * and they may run in any order.
 */
#include "engine/PageNumber.h"
#include "engine/DisplayLineText.h"
#include "engine/PageBreak.h"

#include <gtest/gtest.h>

namespace marlinde {
namespace {

TEST(PageNumberTest, PacksMajorHighAndComparesSigned) {
    EXPECT_EQ(PageNumber(12, 1).Key(), 12 * 65536 + 1);
    EXPECT_EQ(PageNumber::FromKey(12 * 65536 + 1), PageNumber(12, 1));
    // The keys here are neighbours, 12 * 65536 + 65535 = 851967 and 13 * 65536 = 851968, so even
    // the largest minor part stays below the next major one.
    EXPECT_LT(PageNumber(12, 65535), PageNumber(13, 0));
    // A major part with the top bit set is a negative key and sorts first.
    EXPECT_LT(PageNumber(40000, 0), PageNumber(0, 0));
    // A zero minor part is dropped with its dot. The parts print unsigned even where the packed
    // key is negative, as for 65535.65535.
    EXPECT_EQ(FormatPageNumber(PageNumber(12, 0)), "12");
    EXPECT_EQ(FormatPageNumber(PageNumber(12, 1)), "12.1");
    EXPECT_EQ(FormatPageNumber(PageNumber(65535, 65535)), "65535.65535");
}

TEST(PageNumberTest, StepsByBreakKind) {
    // With `contents` set, a topic break moves to the next major number and a group topic break to
    // the next multiple of ten, so 3 gives 10 and 12.1 gives 20. From major 0 a group goes to 1
    // instead. Hard and soft breaks raise only the minor part.
    struct Case {
        PageNumber from;
        int kind;
        bool contents;
        PageNumber to;
    } cases[] = {
        {{3, 2}, kHardBreak, false, {4, 0}}, // without a table every break counts on
        {{3, 2}, kGroupTopicBreak, false, {4, 0}},
        {{3, 2}, kTopicBreak, true, {4, 0}},
        {{3, 0}, kGroupTopicBreak, true, {10, 0}},
        {{10, 0}, kGroupTopicBreak, true, {20, 0}},
        {{12, 1}, kGroupTopicBreak, true, {20, 0}},
        {{0, 0}, kGroupTopicBreak, true, {1, 0}},
        {{0, 3}, kGroupTopicBreak, true, {1, 0}},
        {{12, 0}, kHardBreak, true, {12, 1}},
        {{12, 1}, kSoftBreak, true, {12, 2}},
        {{65535, 0}, kTopicBreak, true, {0, 0}}, // stepped without an overflow test
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextPageNumber(c.from, c.kind, c.contents), c.to)
            << FormatPageNumber(c.from) << " kind " << c.kind;
}

TEST(PageNumberTest, ParsesOnlyWellEndedNumbersInRange) {
    // A number may end at the end of the text, a blank, '-' or '('. Each part may reach 4000, well
    // below what the key can hold, and a dot must have a digit after it. The twenty-digit row must
    // be refused rather than wrap round into range.
    struct Case {
        const char* text;
        bool valid;
        PageNumber value;
    } cases[] = {
        {"12", true, {12, 0}},   {"  7.1", true, {7, 1}},
        {"3-5", true, {3, 0}},   {"3(", true, {3, 0}},
        {"0", true, {0, 0}},     {"4000.4000", true, {4000, 4000}},
        {"2.3 x", true, {2, 3}}, {"4001", false, {}},
        {"1.4001", false, {}},   {"", false, {}},
        {"x1", false, {}},       {"1x", false, {}},
        {"1.", false, {}},       {"1.2.3", false, {}},
        {"-1", false, {}},       {"99999999999999999999", false, {}},
        {"1.x", false, {}},
    };
    for (const Case& c : cases) {
        PageNumber n = ParsePageNumber(c.text);
        EXPECT_EQ(n.valid, c.valid) << c.text;
        // A refused text promises only `valid` == false, so its parts are not compared.
        if (c.valid) {
            EXPECT_EQ(n, c.value) << c.text;
        }
    }
}

TEST(IndexLineTextTest, DotsStandInFixedColumnsForAnyWidth) {
    // Dots fall on odd columns counted from 0, whatever the title's length, so the dots of
    // successive lines stand under each other. "Alpha" gets its first dot at column 5 at once,
    // "Beta" only after a blank at column 4.
    EXPECT_EQ(IndexLineText("Alpha", 1, 20), "Alpha. . . . . . . 1");
    EXPECT_EQ(IndexLineText("Beta", 12, 20), "Beta . . . . . . .12");
    // A long title is cut two characters before the number.
    EXPECT_EQ(IndexLineText("A very long title indeed", 3, 12), "A very lo. 3");
    EXPECT_EQ(IndexLineText(std::string(1, kProvisionalTitle), 4, 26),
              "<Under Construction> . . 4");
    for (int w = 0; w < 300; ++w) {
        std::string line = IndexLineText("Title", 123, w);
        // The length must hold before going on, because the checks below index into the line by
        // column.
        ASSERT_EQ(line.size(), static_cast<std::size_t>(w));
        if (w >= 5) {
            EXPECT_EQ(line.substr(line.size() - 3), "123") << w;
        }
        // Starts behind the five letters of the title and stops before the three digits.
        for (int i = 5; i + 3 < w; ++i)
            EXPECT_EQ(line[i], i % 2 ? '.' : ' ') << w << " at " << i;
    }
    EXPECT_EQ(IndexLineText("Title", 123, 4), " 123");
    // Columns are characters: a UTF-8 title is cut between characters and the
    // dots keep their columns; bytes that are not UTF-8 count one each.
    EXPECT_EQ(IndexLineText("\xC3\x9c"
                            "berblick",
                            1, 14),
              "\xC3\x9c"
              "berblick. . 1");
    // Width 5 less one digit and two columns leaves room for two characters, which are four bytes
    // here.
    EXPECT_EQ(IndexLineText("\xC3\x9c\xC3\x9c\xC3\x9c", 1, 5), "\xC3\x9c\xC3\x9c .1");
    // The literals are split because 'b' is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(IndexLineText("\xFC"
                            "berblick",
                            1, 14),
              "\xFC"
              "berblick. . 1");
    // A number wider than the line is replaced by '#' in every column rather than cut to a wrong
    // number.
    EXPECT_EQ(IndexLineText("Title", 123, 2), "##");
}

TEST(PageBreakLineTextTest, NumberRuleAndTitleForTopicsOnly) {
    // The rule takes what number and title leave: 12 - 1 - 4 = 7 dashes.
    EXPECT_EQ(PageBreakLineText({2, 0}, kTopicBreak, "Main", 12, false), "2-------Main");
    EXPECT_EQ(PageBreakLineText({2, 1}, kHardBreak, "Main", 12, false), "2.1---------");
    EXPECT_EQ(PageBreakLineText({2, 2}, kSoftBreak, "Main", 12, false), "2.2---------");
    EXPECT_EQ(PageBreakLineText({10, 0}, kGroupTopicBreak, "Group", 12, false), "10-----Group");
    // Too little room: a rule of three, the title runs past the width.
    EXPECT_EQ(PageBreakLineText({10, 0}, kTopicBreak, "Longer", 8, false), "10---Longer");
    EXPECT_EQ(PageBreakLineText({1, 0}, kTopicBreak, "\x7F", 25, false),
              "1----<Under Construction>");
    // The last argument puts the notice in place of the title. Its 28 characters leave one column
    // of 30, so the minimum rule of three applies and the line grows to 32.
    EXPECT_EQ(PageBreakLineText({1, 0}, kTopicBreak, "T", 30, true),
              "1---<Header & Footer Suppressed>");
    EXPECT_EQ(PageBreakLineText({2, 0}, kTopicBreak,
                                "\xC3\x9c"
                                "ber",
                                12, false),
              "2-------\xC3\x9c"
              "ber");
}

} // namespace
} // namespace marlinde
