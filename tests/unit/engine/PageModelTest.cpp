#include "FakePageSource.h"

#include "engine/DisplayLineText.h"
#include "engine/PageModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

namespace marlinde {
namespace {

using test::DisplayLines;
using test::FakePageSource;

// Numbers the lines from 1, so Code(2, "a") gives "a1" and "a2". The number in the text lets a
// test tell which source line a display line came from.
std::vector<std::string> Code(int n, const std::string& stem = "line") {
    std::vector<std::string> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(stem + std::to_string(i));
    return v;
}

// Strings the parts together in order, so single marker lines can stand between runs made by Code.
// An empty string in a part stays a blank source line.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Holds copies of the page values, the number already formatted, so a test can index pages by
// position and keep them without holding pointers into the model's list.
struct PageView {
    std::string number;
    uint32_t lines;
    uint32_t sourceLines;
    int kind; // kind of the break starting the page, 0 for soft
};

std::vector<PageView> Pages(const PageModel& model) {
    std::vector<PageView> v;
    // A page without a break record gets kind 0. That covers the first page and later table of
    // contents pages as well as real soft breaks, so kind 0 alone does not prove a soft break.
    for (const Page* p = model.Pages().First(); p; p = p->next)
        v.push_back({FormatPageNumber(PageNumber::FromKey(p->number)), p->lines, p->sourceLines,
                     p->pageBreak ? p->pageBreak->kind : 0});
    return v;
}

// Puts the whole page sequence into one string for a single comparison. An "s" follows the number
// of a page that no marker started, and a space ends each entry: a first page and two marked pages
// give "0s 1 2 ".
std::string Numbers(const PageModel& model) {
    std::string s;
    for (const PageView& p : Pages(model))
        s += p.number + (p.kind == 0 ? "s " : " ");
    return s;
}

// Checks that hold for every layout: display line counts add up, the source
// lines of the pages add up to the file's, and reaching a line by stepping
// gives the same text as seeking it afresh.
void CheckInvariants(PageModel& model, FakePageSource& source) {
    uint32_t total = 0, sourceLines = 0;
    for (const Page* p = model.Pages().First(); p; p = p->next) {
        // The extra one is the page's own break line, which p->lines leaves out. For 130 lines at
        // 60 a page this gives 61 + 61 + 11 = 133.
        total += p->lines + 1;
        sourceLines += p->sourceLines;
        // The floor of one keeps the bound meaningful for page lengths of zero or less, which
        // ProfileValuesCannotStallLayout uses. Table lines are allowed on top of the page length.
        EXPECT_LE(long{p->lines}, std::max(1L, long{source.LinesPerPage()}) + p->contentsLines + 1);
    }
    EXPECT_EQ(total, model.TotalDisplayLines());
    uint32_t fileLines = 0;
    // A long source line may fill several records; its continuations add nothing, so the sum is in
    // source lines and comparable with the pages' counts.
    for (const LineRecord& r : source.records_)
        fileLines += r.ContinuesSplitLine() ? 0 : 1;
    EXPECT_EQ(sourceLines, fileLines);

    const std::vector<std::string> forward = DisplayLines(model, source);
    std::vector<uint32_t> order(forward.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The fixed seed makes a failing order repeatable. Shuffling makes most seeks jump between
    // pages, so a result that depended on the line read before would differ from the forward text.
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (uint32_t n : order) {
        // ASSERT leaves this helper alone on failure; the calling test carries on with its next
        // statement.
        ASSERT_EQ(model.SeekDisplayLine(source, n), n);
        std::string seg, text;
        // The kind is taken from the first call, and the calls in the loop just add text. An empty
        // segment ends the line, so a blank line skips the loop and compares as "2|".
        int kind = model.NextDisplaySegment(source, seg);
        for (; !seg.empty(); model.NextDisplaySegment(source, seg))
            text += seg;
        ASSERT_EQ(std::to_string(kind) + "|" + text, forward[n]) << "line " << n;
    }
}

TEST(PageModelTest, PlainFileGetsSoftBreaksEveryPageLength) {
    FakePageSource src(Code(130), 60);
    PageModel model;
    model.BuildPages(src);
    EXPECT_EQ(Numbers(model), "1s 2s 3s ");
    EXPECT_FALSE(model.HasContents());
    EXPECT_EQ(model.ContentsLines(), 0u);
    // Three pages mean two soft breaks, since the first page needs none. Page two's break line is
    // 1 + 60 = 61, with line61 right below it.
    EXPECT_EQ(model.SoftPageBreaks(), 2);
    EXPECT_EQ(src.softTotal_, 2);
    EXPECT_EQ(model.TotalDisplayLines(), 133u);
    auto lines = DisplayLines(model, src);
    EXPECT_EQ(lines[0], "3|DIRECTORY");
    EXPECT_EQ(lines[1], "0|line1");
    EXPECT_EQ(lines[61], "3|DIRECTORY");
    EXPECT_EQ(lines[62], "0|line61");
    CheckInvariants(model, src);

    // Laying out again replaces the soft breaks in the application's total.
    model.BuildPages(src);
    EXPECT_EQ(src.softTotal_, 2);
    // With updating refused the layout counts no soft breaks, and the two counted earlier must
    // leave the source's total as well.
    src.canUpdate_ = false;
    model.BuildPages(src);
    EXPECT_EQ(model.SoftPageBreaks(), 0);
    EXPECT_EQ(src.softTotal_, 0);
}

TEST(PageModelTest, TopicsAndGroupsMakeATableOfContents) {
    // The last argument is the line width: each table entry below is filled with dots to 20
    // characters, and the two-digit page 10 takes one dot's place. The group jumps from page 2 to
    // page 10.
    FakePageSource src(
        Join({{"preface"}, {"#T A"}, Code(3, "a"), {"#T B"}, Code(2, "b"), {"#G G"}, Code(2, "g")}),
        60, 20);
    PageModel model;
    model.BuildPages(src);
    EXPECT_TRUE(model.HasContents());
    EXPECT_EQ(Numbers(model), "0s 1 2 10 ");
    std::vector<std::string> expected = {
        "3|DIRECTORY",
        "0| Table of Contents",
        "2|",
        "0|A. . . . . . . . . 1",
        "0|B. . . . . . . . . 2",
        "2|",
        "0|G. . . . . . . . .10",
        "2|",
        "0|preface",
        "3|A",
        "0|a1",
        "0|a2",
        "0|a3",
        "3|B",
        "0|b1",
        "0|b2",
        "3|G",
        "0|g1",
        "0|g2",
    };
    EXPECT_EQ(DisplayLines(model, src), expected);
    EXPECT_EQ(model.ContentsLines(), 8u);

    // What the index lines point at, and the source lines shown.
    model.SeekDisplayLine(src, 6);
    EXPECT_EQ(model.IndexPageNumber(), PageNumber(10, 0));
    model.SeekDisplayLine(src, 8);
    EXPECT_EQ(model.IndexPageNumber(), PageNumber(0, 0));
    struct {
        uint32_t line, source;
    } numbers[] = {{0, 0},  {3, 0},  {7, 0},  {8, 1},  {9, 2},
                   {10, 3}, {13, 6}, {14, 7}, {16, 9}, {18, 11}};
    for (auto c : numbers)
        EXPECT_EQ(model.SourceLineNumber(src, c.line), c.source) << c.line;
    CheckInvariants(model, src);
}

TEST(PageModelTest, HardBreaksAndSoftBreaksAddFractions) {
    // Hard and soft breaks draw on the same fraction. Topic Two starts page 2, its two "#H"
    // markers give 2.1 and 2.2, and the 70 lines after the second run over 60 and open 2.3 softly.
    // The next topic drops the fraction.
    FakePageSource src(Join({Code(2),
                             {"#T One"},
                             Code(2),
                             {"#T Two"},
                             Code(5),
                             {"#H"},
                             Code(5),
                             {"#H"},
                             Code(70),
                             {"#T Three"},
                             Code(2)}),
                       60);
    PageModel model;
    model.BuildPages(src);
    EXPECT_EQ(Numbers(model), "0s 1 2 2.1 2.2 2.3s 3 ");
    CheckInvariants(model, src);
}

TEST(PageModelTest, HidesBlankLinesBeforeMarkersAndAtTheTopOfAPage) {
    const auto lines = Join({{"", "", "", "first"},
                             Code(2),
                             {"", ""},
                             {"#H"},
                             {"", "", "", "x"},
                             Code(3),
                             {"", "", ""}});
    FakePageSource src(lines, 60);
    PageModel model;
    model.BuildPages(src);
    std::vector<std::string> expected = {"3|DIRECTORY", "0|first",     "0|line1",
                                         "0|line2",     "3|DIRECTORY", "0|x",
                                         "0|line1",     "0|line2",     "0|line3"};
    EXPECT_EQ(DisplayLines(model, src), expected);
    auto pages = Pages(model);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].lines, 3u);
    // Hidden blanks still count as source lines of their page: three at the top, three lines of
    // text and two before the marker make 8, though 3 are shown.
    EXPECT_EQ(pages[0].sourceLines, 8u);
    EXPECT_EQ(model.SourceLineNumber(src, 1), 4u);
    EXPECT_EQ(model.SourceLineNumber(src, 4), 9u); // the marker line
    EXPECT_EQ(model.SourceLineNumber(src, 5), 13u);
    CheckInvariants(model, src);

    src.keepsBlanks_ = true;
    model.BuildPages(src);
    auto kept = DisplayLines(model, src);
    ASSERT_GE(kept.size(), 5u);
    EXPECT_EQ(kept[1], "2|");
    EXPECT_EQ(kept[4], "0|first");
    CheckInvariants(model, src);
}

TEST(PageModelTest, BlankRunAtAFullPageMovesToTheNextPage) {
    // Page length 4: the blank run after four lines would be shown at the top
    // of the next page; it is hidden there instead.
    FakePageSource src(Join({Code(3), {"", ""}, Code(3)}), 4);
    PageModel model;
    model.BuildPages(src);
    std::vector<std::string> expected = {"3|DIRECTORY", "0|line1", "0|line2", "0|line3",
                                         "3|DIRECTORY", "0|line1", "0|line2", "0|line3"};
    EXPECT_EQ(DisplayLines(model, src), expected);
    // The two hidden blanks are counted with the page they moved to, 2 + 3 = 5. Counting them with
    // the first page would shift source line numbers on the second.
    EXPECT_EQ(Pages(model)[1].sourceLines, 5u);
    CheckInvariants(model, src);
}

TEST(PageModelTest, LongTableMovesItsLastEntryToTheNextTablePage) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 6; ++i) {
        lines.push_back("#T T" + std::to_string(i));
        lines.push_back("text" + std::to_string(i));
    }
    FakePageSource src(lines, 6, 12);
    PageModel model;
    model.BuildPages(src);
    auto shown = DisplayLines(model, src);
    // Page 0: heading, blank, T1..T4 where T4's line is the empty end line.
    std::vector<std::string> firstPage = {
        "3|DIRECTORY",    "0|Table of Contents", "2|", "0|T1 . . . . 1",
        "0|T2 . . . . 2", "0|T3 . . . . 3",      "2|"};
    ASSERT_GE(shown.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 7), firstPage);
    EXPECT_EQ(shown[7], "3|DIRECTORY");
    // T4 is three lines below its page's break line, just as T1 is on the page before, so the
    // entry taken back from the full page is neither lost nor moved out of place.
    EXPECT_EQ(shown[10], "0|T4 . . . . 4");
    EXPECT_EQ(Pages(model)[1].number, "0.1");
    CheckInvariants(model, src);

    // A group that no longer fits opens the next table page; it is shown once.
    lines.insert(lines.begin() + 6, "#G Grp");
    src.Load(lines);
    model.BuildPages(src);
    int shownGroup = 0;
    // The prefix includes kind 0, so the table entry is counted but the group's own page heading,
    // which has kind 3, is not.
    for (const std::string& l : DisplayLines(model, src))
        shownGroup += l.rfind("0|Grp", 0) == 0 ? 1 : 0;
    EXPECT_EQ(shownGroup, 1);
    CheckInvariants(model, src);
}

TEST(PageModelTest, ProvisionalTitleShowsUnderConstruction) {
    FakePageSource src(Join({Code(1), {"#T x"}, Code(1)}), 60, 30);
    // Entry 1 belongs to the first marker. Its title is the single character "x", so the marker
    // value replaces all of it, and this has to happen before the layout.
    src.breaks_[1].title[0] = kProvisionalTitle;
    PageModel model;
    model.BuildPages(src);
    EXPECT_EQ(DisplayLines(model, src)[3], "0|<Under Construction> . . . . 1");
}

TEST(PageModelTest, CommentsBackToBackAreOneCommentSegment) {
    // Code, comment, (empty code), comment, code: the fonts still alternate
    // and the code after the two comments is shown.
    using namespace std::string_literals;
    // A zero byte switches between code and comment. The s suffix keeps these bytes in the string;
    // a plain literal would be cut at the first one.
    FakePageSource src({"int x; \0/* a */\0\0/* b */\0 int y;"s, "}\0\0{ x }\0"s}, 60);
    PageModel model;
    model.BuildPages(src);
    std::vector<std::vector<std::string>> lines;
    for (uint32_t n : {1u, 2u}) {
        model.SeekDisplayLine(src, n);
        std::vector<std::string> segments;
        std::string seg;
        for (model.NextDisplaySegment(src, seg); !seg.empty(); model.NextDisplaySegment(src, seg))
            segments.push_back(seg);
        lines.push_back(segments);
    }
    EXPECT_EQ(lines[0], (std::vector<std::string>{"int x; ", "/* a *//* b */", " int y;"}));
    EXPECT_EQ(lines[1], (std::vector<std::string>{"}{ x }"}));
}

TEST(PageModelTest, SeekingBeyondTheEndRestsOnABlankLine) {
    FakePageSource src(Code(5), 60);
    PageModel model;
    model.BuildPages(src);
    // Five text lines and one break line are numbered 0 to 5, so 6 is the first line that does not
    // exist.
    EXPECT_EQ(model.SeekDisplayLine(src, 6), kNoDisplayLine);
    EXPECT_EQ(model.LineState(), PageModel::kBlankLine);
    // Starts non-empty to prove that the call clears the string instead of leaving it alone.
    std::string seg = "x";
    EXPECT_EQ(model.NextDisplaySegment(src, seg), 2);
    EXPECT_TRUE(seg.empty());
    // A failed seek must not stick: the next one to an existing line succeeds.
    EXPECT_EQ(model.SeekDisplayLine(src, 5), 5u);
    EXPECT_EQ(model.SeekDisplayLine(src, 40000), kNoDisplayLine);
    EXPECT_EQ(model.SourceLineNumber(src, 40000), 0u);
}

TEST(PageModelTest, NavigatesPagesAndSoftBreaks) {
    FakePageSource src(Join({Code(15), {"#H"}, Code(3), {"#T T"}, Code(12)}), 10);
    PageModel model;
    model.BuildPages(src);
    // Page 0 holds the table (4 lines) and 6 text lines; then 9, 3, 10, 2.
    EXPECT_EQ(Numbers(model), "0s 0.1s 0.2 1 1.1s ");
    EXPECT_EQ(model.TotalDisplayLines(), 39u);
    EXPECT_EQ(model.NextPageStart(src, 0), 11u);
    EXPECT_EQ(model.NextPageStart(src, 37), kNoDisplayLine);
    EXPECT_EQ(model.PageStart(src, 0), kNoDisplayLine);
    EXPECT_EQ(model.PageStart(src, 23), 21u);
    EXPECT_EQ(model.PageStart(src, 21), 11u);
    EXPECT_EQ(model.LastDisplayLine(src), 38u);
    // LastDisplayLine also moves the model there, as DisplayLineOfPage does below, so the current
    // line and break kind can be read without another seek.
    EXPECT_EQ(model.CurrentLine(), 38u);
    EXPECT_EQ(model.DisplayLineOfPage(src, PageNumber(0, 2)), 21u);
    EXPECT_EQ(model.PageBreakKind(), kHardBreak);
    EXPECT_EQ(model.CurrentPageNumber(), PageNumber(0, 2));
    EXPECT_EQ(model.DisplayLineOfPage(src, PageNumber(0, 5)), 25u);
    EXPECT_EQ(model.PageBreakKind(), kTopicBreak);
    EXPECT_EQ(model.DisplayLineOfPage(src, PageNumber(9, 0)), kNoDisplayLine);
    EXPECT_EQ(model.PageNumberOfLine(src, 37), PageNumber(1, 1));

    EXPECT_EQ(model.NextSoftPage(src, 0), 11u);
    EXPECT_EQ(model.NextSoftPage(src, 11), 36u);
    EXPECT_EQ(model.NextSoftPage(src, 36), 0u);
    EXPECT_EQ(model.PreviousSoftPage(src, 37), 36u);
    EXPECT_EQ(model.PreviousSoftPage(src, 36), 11u);
    EXPECT_EQ(model.PreviousSoftPage(src, 11), 0u);
    EXPECT_EQ(model.PreviousSoftPage(src, 5), 0u);
    EXPECT_EQ(model.PreviousSoftPage(src, 500), 0u);
    CheckInvariants(model, src);

    // No soft breaks counted: the walks find nothing.
    src.canUpdate_ = false;
    model.BuildPages(src);
    EXPECT_EQ(model.NextSoftPage(src, 0), 0u);
    EXPECT_EQ(model.PreviousSoftPage(src, 37), 0u);
}

// Table of contents pages after the first start without a page break of
// the file, yet they are no soft page breaks: the searches pass over them.
TEST(PageModelTest, SoftPageSearchesPassOverTableOfContentsPages) {
    std::vector<std::string> lines;
    for (int i = 1; i <= 6; ++i) {
        lines.push_back("#T T" + std::to_string(i));
        lines.push_back("text" + std::to_string(i));
    }
    // Gives the last topic nine lines, which at six a page need exactly one soft break. The other
    // topics have one line each.
    for (int i = 0; i < 8; ++i)
        lines.push_back("more" + std::to_string(i));
    FakePageSource src(lines, 6, 12);
    PageModel model;
    model.BuildPages(src);
    // One table page takes at most a break line and six lines, 7 in all, so a larger count proves
    // a second page.
    ASSERT_GT(model.ContentsLines(), 7u); // two table pages
    std::vector<uint32_t> soft;
    // Finds the soft breaks by visiting every line, independently of the search functions under
    // test. Table pages must not report kSoftBreak here.
    for (uint32_t n = 0; n < model.TotalDisplayLines(); ++n) {
        model.SeekDisplayLine(src, n);
        if (model.LineState() == PageModel::kPageBreakLine && model.PageBreakKind() == kSoftBreak)
            soft.push_back(n);
    }
    ASSERT_EQ(soft.size(), 1u);
    const uint32_t last = model.LastDisplayLine(src);
    EXPECT_EQ(model.NextSoftPage(src, 0), soft[0]);
    EXPECT_EQ(model.NextSoftPage(src, soft[0]), 0u);
    EXPECT_EQ(model.PreviousSoftPage(src, last), soft[0]);
    EXPECT_EQ(model.PreviousSoftPage(src, soft[0]), 0u);
}

// Display lines are counted past 65535 in a long file; the answer "no line"
// must never be a line that exists (here page 1286 starts at line 65535).
TEST(PageModelTest, LineNumbersPast65535AreNeverTakenForNone) {
    FakePageSource src(Code(1300 * 50), 50);
    PageModel model;
    model.BuildPages(src);
    ASSERT_GT(model.TotalDisplayLines(), 65536u);
    // Each page takes 51 display lines, so page 1286 starts at 1285 * 51 = 65535, the largest
    // 16-bit value.
    EXPECT_EQ(model.DisplayLineOfPage(src, PageNumber(1286, 0)), 65535u);
    EXPECT_NE(model.DisplayLineOfPage(src, PageNumber(1286, 0)), kNoDisplayLine);
    EXPECT_NE(model.SeekDisplayLine(src, 65535), kNoDisplayLine);
    EXPECT_EQ(model.NextPageStart(src, 65534), 65535u);
    EXPECT_NE(model.NextPageStart(src, 65534), kNoDisplayLine);
    EXPECT_EQ(model.SeekDisplayLine(src, model.TotalDisplayLines()), kNoDisplayLine);
}

TEST(PageModelTest, SourceLineCountsDoNotWrapAfterLongBlankRuns) {
    std::vector<std::string> lines = {"top"};
    lines.insert(lines.end(), 300, "");
    lines.push_back("#H");
    lines.insert(lines.end(), 400, "");
    lines.push_back("after");
    FakePageSource src(lines, 60);
    PageModel model;
    model.BuildPages(src);
    auto pages = Pages(model);
    ASSERT_EQ(pages.size(), 2u);
    // Both page counts exceed 255, so a count kept in eight bits would come out as 45 instead of
    // 301.
    EXPECT_EQ(pages[0].sourceLines, 301u);
    EXPECT_EQ(pages[1].sourceLines, 402u);
    EXPECT_EQ(model.SourceLineNumber(src, 3), 703u);
    CheckInvariants(model, src);
}

TEST(PageModelTest, ContinuationsAreNotSourceLines) {
    FakePageSource src({"a", ">a-rest", ">a-more", "b", "c"}, 2);
    PageModel model;
    model.BuildPages(src);
    EXPECT_EQ(model.SourceLineNumber(src, 1), 1u);
    EXPECT_EQ(model.SourceLineNumber(src, 2), 1u);
    EXPECT_EQ(model.SourceLineNumber(src, 4), 1u);
    EXPECT_EQ(model.SourceLineNumber(src, 5), 2u);
    CheckInvariants(model, src);
}

TEST(PageModelTest, ProfileValuesCannotStallLayout) {
    // The value serves as page length and as line width. Markers in direct succession add pages
    // without text, where a layout that made no progress would loop.
    for (int lpp : {0, -5, 1, 2, 3, 255, 100000}) {
        std::vector<std::string> lines = {"x", "#G G1", "#G G2", "#T T", "y", "", "#H", "z"};
        FakePageSource src(lines, lpp, lpp);
        PageModel model;
        model.BuildPages(src);
        EXPECT_GT(model.Pages().Count(), 0u) << lpp;
        CheckInvariants(model, src);
    }
}

TEST(PageModelTest, InsertedBreakChangesSignaturesOfThatTopicOnly) {
    std::vector<std::string> lines =
        Join({Code(3), {"#T Alpha"}, Code(150, "a"), {"#T Beta"}, Code(100, "b")});
    FakePageSource src(lines, 30);
    PageModel model;
    model.BuildPages(src);
    // Keyed by page number, so that pages can be matched again after the second layout has
    // replaced the list.
    std::map<int32_t, uint32_t> before;
    for (const Page* p = model.Pages().First(); p; p = p->next)
        before[p->number] = p->signature;
    ASSERT_GE(before.size(), 10u);

    // A hard break into page 1.3 (the fifth text page) of topic Alpha.
    lines.insert(lines.begin() + 4 + 3 * 30 + 10, "#H");
    src.Load(lines);
    model.BuildPages(src);
    for (const Page* p = model.Pages().First(); p; p = p->next) {
        const PageNumber n = PageNumber::FromKey(p->number);
        // The count test has to come first, since before[] would insert a zero entry for a new
        // number. A page number not seen before counts as changed.
        const bool changed = before.count(p->number) == 0 || before[p->number] != p->signature;
        const bool inAlphaAfter = n.major == 1 && n.minor >= 3;
        EXPECT_EQ(changed, inAlphaAfter) << FormatPageNumber(n);
    }

    // The same lines at the same positions under the same topic sign alike.
    FakePageSource a(Join({{"#T Same"}, Code(5)}), 30),
        b(Join({Code(2), {"#T Same"}, Code(5)}), 30);
    PageModel ma, mb;
    ma.BuildPages(a);
    mb.BuildPages(b);
    // Two extra lines ahead of the topic move it in the file but not on its page, so the
    // signatures must agree.
    EXPECT_EQ(ma.Pages().Last()->signature, mb.Pages().Last()->signature);
}

// Each page's signature mixes exactly these lines at exactly these positions:
// table entries from line 2 (a group's after its blank line), the text after
// the table's empty line, the topic title at 0 on every later page, shown
// blank lines counted but not mixed, hidden blank lines and markers neither.
TEST(PageModelTest, SignaturesMixLinesAtTheirPrintedPositions) {
    FakePageSource src(
        Join({{"p1", "", "p2"}, {"#T A"}, {"", "a1", "a2", "", ""}, {"#G G"}, {""}, Code(11, "g")}),
        10);
    PageModel model;
    model.BuildPages(src);
    ASSERT_EQ(Numbers(model), "0s 1 10 10.1s ");

    // Indexes count from 0 over all records, including blanks and markers. That makes a1 record 5
    // and g1 record 11.
    auto record = [&](std::size_t i) {
        LineHash h;
        h.bytes[0] = src.records_[i].Hash0();
        h.bytes[1] = src.records_[i].Hash1();
        return h;
    };
    auto title = [&](std::size_t node) {
        LineHash h;
        h.bytes[0] = src.breaks_[node].signature[0];
        h.bytes[1] = src.breaks_[node].signature[1];
        return h;
    };
    struct Mix {
        LineHash value;
        uint32_t position;
    };
    // Uses the same mixing functions as the layout, so the comparison tests which lines are mixed
    // and at which positions, not the arithmetic.
    auto sign = [](std::initializer_list<Mix> mixes) {
        SignatureAccumulator a;
        for (const Mix& m : mixes)
            MixIntoSignature(a, m.value, m.position);
        return FinalSignature(a);
    };
    // On topic pages the title and the first text line both use position 0. The group has eleven
    // lines at ten a page, so g11 opens a second page where the title is mixed again.
    std::vector<uint32_t> expected = {
        // heading 0, blank 1, A 2, blank 3, G 4, empty 5, p1 6, blank 7, p2 8
        sign({{title(1), 2}, {title(2), 4}, {record(0), 6}, {record(2), 8}}),
        sign({{title(1), 0}, {record(5), 0}, {record(6), 1}}),
        sign({{title(2), 0},
              {record(11), 0},
              {record(12), 1},
              {record(13), 2},
              {record(14), 3},
              {record(15), 4},
              {record(16), 5},
              {record(17), 6},
              {record(18), 7},
              {record(19), 8},
              {record(20), 9}}),
        sign({{title(2), 0}, {record(21), 0}}),
    };
    std::vector<uint32_t> actual;
    for (const Page* p = model.Pages().First(); p; p = p->next)
        actual.push_back(p->signature);
    EXPECT_EQ(actual, expected);
}

TEST(PageModelTest, PositioningStepsAtMostOnePage) {
    FakePageSource src(Code(3000), 50);
    PageModel model;
    model.BuildPages(src);
    std::mt19937 random(11);
    std::uniform_int_distribution<uint32_t> line(0, model.TotalDisplayLines() - 1);
    std::string segment;
    for (int i = 0; i < 300; ++i) {
        const uint32_t n = line(random);
        // Counting afresh for each seek bounds a single one. At most 156 reads are allowed, far
        // below the 3000 records that a walk from the top could pass.
        src.recordReads_ = 0;
        ASSERT_EQ(model.SeekDisplayLine(src, n), n);
        model.NextDisplaySegment(src, segment);
        // A few record looks per step, and no more steps than a page holds.
        EXPECT_LE(src.recordReads_, 3 * (50 + 2)) << n;
    }
}

TEST(PageModelTest, ReusesPageNodesAcrossLayouts) {
    FakePageSource src(Code(500), 10);
    PageModel model;
    model.BuildPages(src);
    // The first layout sets the number of nodes needed for 50 pages; repeating it must take them
    // from those already there.
    const std::size_t nodes = model.Pages().NodesAllocated();
    for (int i = 0; i < 5; ++i)
        model.BuildPages(src);
    EXPECT_EQ(model.Pages().NodesAllocated(), nodes);
}

// A file of few pages is found by a walk along them, a long one through the
// index: both give every text line its own source line number.
TEST(PageModelTest, SourceLineNumbersWithAndWithoutThePageIndex) {
    for (int linesPerPage : {60, 10}) { // 9 pages, 50 pages
        FakePageSource src(Code(500), linesPerPage);
        PageModel model;
        model.BuildPages(src);
        const std::vector<std::string> lines = DisplayLines(model, src);
        int checked = 0;
        for (uint32_t n = 0; n < lines.size(); ++n) {
            // Skips break lines. The prefix "0|line" is six characters long, so substr(6) below
            // leaves the number.
            if (lines[n].rfind("0|line", 0) != 0)
                continue;
            EXPECT_EQ(model.SourceLineNumber(src, n), std::stoul(lines[n].substr(6)))
                << linesPerPage << " " << n;
            ++checked;
        }
        // Guards against a loop that skips lines unnoticed: all 500 records must have been
        // checked.
        EXPECT_EQ(checked, static_cast<int>(src.records_.size())) << linesPerPage;
        CheckInvariants(model, src);
    }
}

// Fitted after the first layout, the pages lie in one piece of just their
// number and show the same lines; both cursors made before start afresh
// (the nodes they pointed at are gone). A later layout of more pages
// keeps the fitted nodes and makes only the missing ones.
TEST(PageModelTest, FittedPagesShowTheSameLinesAndLaterLayoutsReuseThem) {
    for (const int pages : {1, 5, 20}) { // 20: the page index is built again
        SCOPED_TRACE(pages);
        FakePageSource src(Code(pages * 60 - 10), 60);
        PageModel model;
        model.BuildPages(src);
        const std::vector<std::string> before = DisplayLines(model, src);
        DisplayLine line;
        model.ReadDisplayLine(src, static_cast<uint32_t>(before.size() - 1), line);
        model.SeekDisplayLine(src, static_cast<uint32_t>(before.size() - 2));
        model.FitPages();
        ASSERT_EQ(model.Pages().Count(), static_cast<std::size_t>(pages));
        std::size_t at = 0;
        for (const Page* p = model.Pages().First(); p; p = p->next, ++at)
            EXPECT_EQ(p, model.Pages().First() + at);
        EXPECT_EQ(model.Pages().NodesAllocated(), static_cast<std::size_t>(pages));
        EXPECT_EQ(model.CurrentLine(), kNoDisplayLine);
        ASSERT_EQ(model.ReadDisplayLine(src, 1, line), 1u);
        EXPECT_EQ(DisplayLines(model, src), before);
        CheckInvariants(model, src);
        const Page* fitted = model.Pages().First();
        model.FitPages(); // nothing more to win: the nodes stay
        EXPECT_EQ(model.Pages().First(), fitted);

        FakePageSource longer(Code(pages * 60 + 100), 60); // two pages more
        model.BuildPages(longer);
        EXPECT_EQ(model.Pages().Count(), static_cast<std::size_t>(pages + 2));
        EXPECT_EQ(model.Pages().NodesAllocated(), static_cast<std::size_t>(pages + 2));
        CheckInvariants(model, longer);
    }
}

} // namespace
} // namespace marlinde
