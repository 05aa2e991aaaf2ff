/*
 * Runs print jobs against fakes: a source supplies pages and lines, a recording device keeps what
 * is drawn, and scripted progress and prompt objects take the user's place. The usual test builds
 * a Rig, describes its pages, opens a job for a stated number of files and pages, sends the files
 * through PrintFile and compares what was recorded. Page size and font metrics must be set before
 * the job opens, device failures and hooks after it. The free PrintFile resets the job pointer
 * once the run ends, by its last file, a cancel or a failure.
 */
#include "FakePrintSource.h"

#include "print/HouseFonts.h"
#include "print/PrintText.h"
#include "print/RecordingPrintDevice.h"
#include "print/ZPrintJob.h"

#include <gtest/gtest.h>

#include <ctime>

namespace marlinde {
namespace {

using printtest::CodePage;
using printtest::FakeLine;
using printtest::FakePage;
using printtest::FakePrintSource;
using printtest::FakeProgress;
using printtest::FakePrompts;
using Drawn = RecordingPrintDevice::DrawnText;

// A 1200 x 1600 page at 600 pixels per inch where every font measures 10 x 24.
struct Rig {
    RecordingPrinterSource printer;
    FakeProgress progress;
    FakePrompts prompts;
    // Null until make has run, so the failure test, whose printer may refuse to open, checks it
    // before use.
    RecordingPrintDevice* device = nullptr;
    // The lambdas read these through the captured pointer when the device is made or a font is
    // measured, so a test changes them before Begin. With these values a line of 80 characters is
    // 800 pixels wide and, centred, runs from x = 200 to x = 1000.
    int width = 1200, height = 1600, charWidth = 10, cellHeight = 24;

    Rig() {
        // Capturing this ties the callback to the Rig's address, so a Rig must not be copied or
        // moved and has to live as long as its job may call back.
        printer.make = [this] {
            auto d = std::make_unique<RecordingPrintDevice>(width, height, 600);
            // Ignoring the requested font keeps expected positions simple: text after n characters
            // starts 10 n pixels further right, whatever its style.
            d->metricsFor = [this](const DeviceFont&) {
                return FontMetrics{charWidth, cellHeight, 2};
            };
            device = d.get();
            return d;
        };
    }
    // Returned by value, so a test can alter its copy, as the one without prompts does. The
    // pointers inside still lead to this Rig.
    PrintSetup Setup() {
        PrintSetup setup;
        setup.printer = &printer;
        setup.fonts = DefaultPrintingFonts();
        setup.progress = &progress;
        setup.prompts = &prompts;
        return setup;
    }
    std::unique_ptr<ZPrintJob> Begin(unsigned files, unsigned pages) {
        return BeginPrintJob(Setup(), files, pages);
    }
};

// The expected row height is the page height divided by the text lines plus 2, 1 or 0 extra rows
// plus two more, taking the first quotient that holds a font cell. For 63 lines and a cell of 24,
// 1600 / 67 = 23 is too small, then 1600 / 66 = 24 fits. Text starts two rows down, or one row
// down when no extra row is left.
TEST(PrintLayout, GridFromPageFontAndStyle) {
    constexpr PrintOutcome kFits = PrintResult::Printed;
    constexpr PrintOutcome kTooWide = MessageId::LineWiderThanPage;
    constexpr PrintOutcome kTooSmall = MessageId::PageTooSmall;
    struct Case {
        int width, height, charWidth, cellHeight, lineWidth, linesPerPage;
        PrintOutcome result;
        // Rows expecting an error leave these at zero, as the loop stops before comparing them.
        int left = 0, right = 0, lineHeight = 0, top = 0;
    } cases[] = {
        {1200, 1600, 10, 24, 80, 63, kFits, 200, 1000, 24, 48}, // extra 1: 1600 / 66
        {1200, 1600, 10, 24, 80, 64, kFits, 200, 1000, 24, 24}, // extra 0: first row one line down
        {1200, 1600, 10, 20, 80, 63, kFits, 200, 1000, 23, 46}, // extra 2 fits at once
        {1200, 1600, 10, 24, 80, 66, kTooSmall},                // 22, 23, 23: all below 24
        {1300, 1600, 11, 24, 120, 63, kTooWide},                // 1320 > 1300
        {1200, 1600, 10, 24, 120, 63, kFits, 0, 1200, 24, 48},  // exactly the page width
        // Profile values may be anything: a line keeps one character, a page one line.
        {1200, 1600, 10, 24, 0, 63, kFits, 595, 605, 24, 48},
        {1200, 1600, 10, 24, -5, 0, kFits, 595, 605, 320, 640},
        {1200, 1600, 10, 24, 80, -100, kFits, 200, 1000, 320, 640},
        {1200, 1600, 10, 24, 80, 1000000, kTooSmall},
        {1200, 1600, 10, 0, 80, 2000, kTooSmall}, // a row must be at least one pixel high
        {1200, 1600, 1 << 30, 24, 1 << 30, 63, kTooWide},
    };
    // The last case multiplies 2^30 characters by 2^30 pixels. The product, 2^60, has only zeros
    // in its low 32 bits, so a width computed in 32 bits would seem to fit the page.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.width << "x" << c.height << " font " << c.charWidth << "x" << c.cellHeight
                     << " lw " << c.lineWidth << " lpp " << c.linesPerPage);
        Rig rig;
        rig.width = c.width;
        rig.height = c.height;
        rig.charWidth = c.charWidth;
        rig.cellHeight = c.cellHeight;
        auto job = rig.Begin(1, 1);
        FakePrintSource file; // no pages due: PrintFile only lays out
        file.lineWidth = c.lineWidth;
        file.linesPerPage = c.linesPerPage;
        // This is the job's own PrintFile. The free function would reset the pointer after the
        // single file and leave no job to ask for its rectangles.
        ASSERT_EQ(job->PrintFile(file), c.result);
        if (!c.result.Printed())
            continue;
        // Centring gives (1200 - 80 * 10) / 2 = 200 on either side. A line of one character leaves
        // (1200 - 10) / 2 = 595.
        EXPECT_EQ(job->textRect().left, c.left);
        EXPECT_EQ(job->textRect().right, c.right);
        EXPECT_EQ(job->lineHeight(), c.lineHeight);
        EXPECT_EQ(job->textRect().top, c.top);
        // After layout alone the text rectangle covers just the first row, not the whole text
        // area.
        EXPECT_EQ(job->textRect().bottom, c.top + c.lineHeight);
        // The footer is one font cell high whatever the row height: it starts at 1600 - 24 = 1576
        // even where rows are 320 pixels high.
        EXPECT_EQ(job->footerRect().top, c.height - c.cellHeight);
        EXPECT_EQ(job->footerRect().bottom, c.height);
    }
}

TEST(PrintJob, DefaultFontsAtPrinterResolution) {
    Rig rig;
    auto job = rig.Begin(1, 1);
    // Font heights follow the printer's 600 pixels per inch and not the Rig's fake metrics. At 72
    // points per inch, 83 pixels are about 10 points and 58 about 7. The sign is negative, as in
    // Windows fonts, where that means character height without internal leading.
    EXPECT_EQ(job->textFont().height, -83);
    EXPECT_EQ(job->headerFont().height, -58);
    EXPECT_EQ(job->textFont().face, "Courier New");
}

// A file with a table of contents: the contents page, page 1 from source line
// 1, page 2 from its marker at line 1234 and a soft page 2.1 from line 1300.
FakePrintSource FileWithContents() {
    FakePrintSource file;
    file.contentsLines = 5;
    FakePage contents{0, "/home/u/src", 0, {}, true};
    contents.lines = {FakeLine{kDrawNormal, {"Table of Contents"}, 0}, FakeLine{kDrawBlank, {}, 0},
                      FakeLine{kDrawNormal, {"Main . . . 2"}, 0}};
    file.pages.push_back(contents);
    file.pages.push_back(CodePage(FakePrintSource::Page(1), "/home/u/src", 1));
    FakePage two = CodePage(FakePrintSource::Page(2), "Main", 1235);
    // The marker line is not among the printed lines, which start at 1235, but the header must
    // name the marker: 01234, not 01235.
    two.breakSourceLine = 1234;
    file.pages.push_back(two);
    file.pages.push_back(CodePage(FakePrintSource::Page(2, 1), "Main", 1300));
    return file;
}

TEST(PrintJob, PageShowsHeaderTextRowsAndFooter) {
    Rig rig;
    FakePrintSource file = FileWithContents();
    std::tm tm{};
    // A tm counts years from 1900 and months from 0, so this is 5 March 1995, 14:07.
    tm.tm_year = 95, tm.tm_mon = 2, tm.tm_mday = 5, tm.tm_hour = 14, tm.tm_min = 7;
    // With -1, mktime itself decides whether daylight saving applies. A wrong fixed value could
    // move the hour expected in the footer.
    tm.tm_isdst = -1;
    file.time = std::mktime(&tm);
    auto job = rig.Begin(1, 4);
    RecordingPrintDevice& device = *rig.device;
    ASSERT_EQ(PrintFile(job, file), PrintResult::Printed);
    EXPECT_EQ(job, nullptr);

    // The contents page opens the file and shows its display name. Later pages show their source
    // line, padded to five digits: the marker's line if there is one, otherwise the first line's.
    const char* leftParts[] = {"C file", "00001", "01234", "01300"};
    const char* titles[] = {"/home/u/src", "/home/u/src", "Main", "Main"};
    const char* numbers[] = {"0", "1", "2", "2.1"};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const auto texts = device.TextsOnPage(page);
        // Two header and three footer texts are indexed from the two ends below, so a shorter page
        // must stop the test here.
        ASSERT_GE(texts.size(), 5u);
        // Header: the left part at the text's left edge, the title ending at its right.
        EXPECT_EQ(texts[0].text, leftParts[page - 1]);
        EXPECT_EQ(texts[0].x, 200);
        EXPECT_EQ(texts[0].y, 0);
        EXPECT_EQ(texts[0].font.height, -58);
        EXPECT_EQ(texts[1].text, titles[page - 1]);
        // "Main" has 4 characters, so it starts at 1000 - 40 = 960.
        EXPECT_EQ(texts[1].x, 1000 - 10 * static_cast<int>(texts[1].text.size()));
        // Footer: date, centred page number, upper-case name, all at H - cell.
        const auto n = texts.size();
        EXPECT_EQ(texts[n - 3].text, "05 MAR 95  14:07");
        EXPECT_EQ(texts[n - 3].x, 200);
        EXPECT_EQ(texts[n - 2].text, numbers[page - 1]);
        // The centre is that of the text area: "2.1" is 30 pixels wide and starts at 200 + (800 -
        // 30) / 2 = 585.
        EXPECT_EQ(texts[n - 2].x,
                  200 + (800 - 10 * static_cast<int>(texts[n - 2].text.size())) / 2);
        EXPECT_EQ(texts[n - 1].text, "A.C");
        EXPECT_EQ(texts[n - 1].x, 970);
        for (std::size_t i = n - 3; i < n; ++i)
            EXPECT_EQ(texts[i].y, 1576);
    }
    // Rows: row r at 48 + 24 (r - 1); the blank contents line prints nothing.
    const auto page1 = device.TextsOnPage(1);
    // Index 2 is the first text after the header. The blank row adds no entry but keeps its
    // height, so index 3 is the third row, at 48 + 2 * 24 = 96.
    EXPECT_EQ(page1[2].text, "Table of Contents");
    EXPECT_EQ(page1[2].y, 48);
    EXPECT_EQ(page1[3].text, "Main . . . 2");
    EXPECT_EQ(page1[3].y, 96);
    const auto page3 = device.TextsOnPage(3);
    EXPECT_EQ(page3[2].text, "line 1235");
    EXPECT_EQ(page3[4].text, "line 1237");
    EXPECT_EQ(page3[4].y, 96);
    EXPECT_EQ(page3[4].x, 200);
}

// The display name belongs to the first page of the file, whatever its number. Here that is page
// 1, which showed 00001 when a contents page came before it.
TEST(PrintJob, FirstPageWithoutContentsShowsDisplayName) {
    Rig rig;
    FakePrintSource file;
    file.pages.push_back(CodePage(FakePrintSource::Page(1), "/src", 1));
    file.pages.push_back(CodePage(FakePrintSource::Page(2), "/src", 4));
    auto job = rig.Begin(1, 2);
    RecordingPrintDevice& device = *rig.device;
    ASSERT_EQ(PrintFile(job, file), PrintResult::Printed);
    EXPECT_EQ(device.TextsOnPage(1)[0].text, "C file");
    EXPECT_EQ(device.TextsOnPage(2)[0].text, "00004");
}

TEST(PrintJob, PageStartingAtDisplayLine65535PrintsItsLines) {
    Rig rig;
    FakePrintSource file;
    file.pages.push_back(CodePage(FakePrintSource::Page(1), "t", 1, 65534));
    // Page 1 is not printed but still counts towards the display lines, and page 2 becomes the
    // first page of the document.
    file.pages.back().due = false;
    file.pages.push_back(CodePage(FakePrintSource::Page(2), "t", 70000));
    ASSERT_EQ(file.DisplayLineOfPage(FakePrintSource::Page(2)), 65535u);
    auto job = rig.Begin(1, 1);
    RecordingPrintDevice& device = *rig.device;
    ASSERT_EQ(PrintFile(job, file), PrintResult::Printed);
    const auto texts = device.TextsOnPage(1);
    // Two header texts, three lines and three footer texts.
    ASSERT_EQ(texts.size(), 2u + 3u + 3u);
    EXPECT_EQ(texts[2].text, "line 70000");
    EXPECT_EQ(texts[4].text, "line 70002");
}

TEST(PrintJob, SegmentsAlternateTheFontsOfTheirDrawKind) {
    Rig rig;
    FakePrintSource file;
    FakePage page{FakePrintSource::Page(1), "t", 0, {}, true};
    // Each row checks one rule. Segments switch between the two fonts of the draw kind: text and
    // comment, comment and text, bold and comment. Blank and unknown kinds draw nothing yet use up
    // their row, and an empty first segment ends its line, so the last row lands at 48 + 6 * 24 =
    // 192.
    page.lines = {
        FakeLine{kDrawNormal, {"int x; ", "/* c */", " y"}, 1},
        FakeLine{kDrawComment, {"// c ", "code"}, 2},
        FakeLine{kDrawHighlighted, {"int main() ", "// m"}, 3},
        FakeLine{kDrawBlank, {"ignored"}, 4},
        FakeLine{7, {"ignored"}, 5},
        FakeLine{kDrawNormal, {"", "after an empty first segment"}, 6},
        FakeLine{kDrawNormal, {"\xc3\xa9t\xc3\xa9 ", "ok"}, 7}, // UTF-8: 4 grid characters
    };
    file.pages.push_back(page);
    auto job = rig.Begin(1, 1);
    RecordingPrintDevice& device = *rig.device;
    ASSERT_EQ(PrintFile(job, file), PrintResult::Printed);

    const DeviceFont text = CreateScaledFont(DefaultFont(FontId::Text), 600);
    const DeviceFont bold = CreateScaledFont(DefaultFont(FontId::Bold), 600);
    const DeviceFont comment = CreateScaledFont(DefaultFont(FontId::Comment), 600);
    // Each x adds the characters drawn before it: 7 characters put the comment at 200 + 70 = 270.
    // The accented word and its space are 6 bytes but 4 characters, so "ok" starts at 240, not
    // 260.
    struct Expect {
        const char* text;
        int x, y;
        DeviceFont font;
    } expected[] = {
        {"int x; ", 200, 48, text}, {"/* c */", 270, 48, comment},
        {" y", 340, 48, text},      {"// c ", 200, 72, comment},
        {"code", 250, 72, text},    {"int main() ", 200, 96, bold},
        {"// m", 310, 96, comment}, {"\xc3\xa9t\xc3\xa9 ", 200, 192, text},
        {"ok", 240, 192, comment},
    };
    auto texts = device.TextsOnPage(1);
    // Entries are drawn in the order header, text, footer, so cutting both ends leaves the text
    // rows.
    texts.erase(texts.begin(), texts.begin() + 2); // header
    texts.resize(texts.size() - 3);                // footer
    ASSERT_EQ(texts.size(), std::size(expected));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(texts[i].text, expected[i].text);
        EXPECT_EQ(texts[i].x, expected[i].x);
        EXPECT_EQ(texts[i].y, expected[i].y);
        EXPECT_EQ(texts[i].font, expected[i].font);
    }
    EXPECT_EQ(bold.weight, 700);
    EXPECT_TRUE(comment.italic);
}

TEST(PrintJob, SuppressedHeaderLeavesTextInPlace) {
    Rig normal, suppressed;
    FakePrintSource a = FileWithContents(), b = FileWithContents();
    // Suppressing the header drops the footer as well: the bare pages must equal the normal ones
    // with two texts cut in front and three behind. The freed space is not used, so the rows keep
    // their y.
    b.suppressHeader = true;
    auto jobA = normal.Begin(1, 4);
    auto jobB = suppressed.Begin(1, 4);
    RecordingPrintDevice& da = *normal.device;
    RecordingPrintDevice& db = *suppressed.device;
    ASSERT_EQ(PrintFile(jobA, a), PrintResult::Printed);
    ASSERT_EQ(PrintFile(jobB, b), PrintResult::Printed);
    for (int page = 1; page <= 4; ++page) {
        auto withHeader = da.TextsOnPage(page);
        withHeader.erase(withHeader.begin(), withHeader.begin() + 2);
        withHeader.resize(withHeader.size() - 3);
        const auto without = db.TextsOnPage(page);
        ASSERT_EQ(without.size(), withHeader.size());
        for (std::size_t i = 0; i < without.size(); ++i) {
            EXPECT_EQ(without[i].text, withHeader[i].text);
            EXPECT_EQ(without[i].x, withHeader[i].x);
            EXPECT_EQ(without[i].y, withHeader[i].y);
        }
    }
}

// The job closes when the number of files given to Begin has been printed. Until then document and
// progress window are shared, and the page count runs on: the first page of the second file is
// number 4 of 5.
TEST(PrintJob, TwoFilesInOneRunCountFilesAndPages) {
    Rig rig;
    FakePrintSource a, b;
    a.name = "a.c";
    b.name = "b.h";
    for (unsigned p = 1; p <= 3; ++p)
        a.pages.push_back(CodePage(FakePrintSource::Page(p), "t", p * 10));
    for (unsigned p = 1; p <= 2; ++p)
        b.pages.push_back(CodePage(FakePrintSource::Page(p), "t", p * 10));
    b.pages.push_back(CodePage(FakePrintSource::Page(3), "not due", 30));
    // A page that is not due is neither printed nor counted, which is why five pages are announced
    // for six.
    b.pages.back().due = false;

    auto job = rig.Begin(2, 5);
    RecordingPrintDevice& device = *rig.device;
    ASSERT_EQ(PrintFile(job, a), PrintResult::Printed);
    ASSERT_NE(job, nullptr); // stays open for the next file
    ASSERT_EQ(PrintFile(job, b), PrintResult::Printed);
    EXPECT_EQ(job, nullptr);

    const std::vector<std::pair<std::string, std::string>> lines = {
        {"File A.C, number 1 of 2.", "Page 1, number 1 of 5."},
        {"File A.C, number 1 of 2.", "Page 2, number 2 of 5."},
        {"File A.C, number 1 of 2.", "Page 3, number 3 of 5."},
        {"File B.H, number 2 of 2.", "Page 1, number 4 of 5."},
        {"File B.H, number 2 of 2.", "Page 2, number 5 of 5."},
    };
    EXPECT_EQ(rig.progress.shown, lines);
    EXPECT_EQ(rig.progress.opened, 1);
    EXPECT_EQ(rig.progress.closed, 1);
    // The document is named once, after the first file.
    EXPECT_EQ(device.documentName, "A.C");
    ASSERT_GE(device.events.size(), 2u);
    EXPECT_EQ(device.events.front(), "StartDocument A.C");
    EXPECT_EQ(device.events.back(), "EndDocument");
    EXPECT_EQ(std::count(device.events.begin(), device.events.end(), "EndPage"), 5);
    // The source is told when its printing begins and again when it ends.
    EXPECT_EQ(a.beingPrinted, (std::vector<bool>{true, false}));
    EXPECT_TRUE(rig.prompts.asked.empty());
}

TEST(PrintJob, CancelAbortsSilently) {
    // The Cancel click waits while page 2 spools (its end fails), or comes
    // just after page 2 went through (the next progress update stops).
    for (bool whileSpooling : {true, false}) {
        SCOPED_TRACE(whileSpooling);
        Rig rig;
        FakePrintSource file;
        for (unsigned p = 1; p <= 4; ++p)
            file.pages.push_back(CodePage(FakePrintSource::Page(p), "t", p * 10));
        auto job = rig.Begin(1, 4);
        RecordingPrintDevice& device = *rig.device;
        auto press = [&rig](int page) {
            if (page == 2)
                rig.progress.waitingCancel = true;
        };
        if (whileSpooling)
            device.onEndPage = press;
        else
            device.afterEndPage = [&rig](int page) {
                if (page == 2)
                    rig.progress.cancelled = true;
            };
        // The failed page end returns its own message id, but with a cancel waiting no prompt may
        // appear. In the other case page 2 is complete and the job stops before starting page 3.
        EXPECT_EQ(PrintFile(job, file),
                  whileSpooling ? PrintOutcome(MessageId::EndPageFailed) : PrintResult::Cancelled);
        EXPECT_EQ(job, nullptr);
        EXPECT_EQ(device.events.back(), "AbortDocument");
        EXPECT_EQ(std::count(device.events.begin(), device.events.end(), "EndDocument"), 0);
        EXPECT_EQ(rig.progress.closed, 1);
        EXPECT_TRUE(rig.prompts.asked.empty());
        EXPECT_EQ(device.pagesStarted, 2);
    }
}

TEST(PrintJob, FailuresAbortCloseAndShowTheirMessage) {
    // Zero means no failure, and in failStartPage and failEndPage a number picks the page that
    // fails. Only a document that was started can be aborted, hence false in the first three rows.
    struct Case {
        const char* what;
        int printerFailure;
        bool failStartDocument;
        int failStartPage, failEndPage;
        MessageId result;
        bool aborted;
    } cases[] = {
        {"no default printer", 1128, false, 0, 0, MessageId::NoDefaultPrinter, false},
        {"no device", 1129, false, 0, 0, MessageId::NoPrinterDevice, false},
        {"document", 0, true, 0, 0, MessageId::StartDocFailed, false},
        {"second page start", 0, false, 2, 0, MessageId::StartPageFailed, true},
        {"first page end", 0, false, 0, 1, MessageId::EndPageFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.printer.failure = c.printerFailure;
        FakePrintSource file;
        for (unsigned p = 1; p <= 3; ++p)
            file.pages.push_back(CodePage(FakePrintSource::Page(p), "t", p * 10));
        auto job = rig.Begin(1, 3);
        if (rig.device != nullptr) {
            rig.device->failStartDocument = c.failStartDocument;
            rig.device->failStartPage = c.failStartPage;
            rig.device->failEndPage = c.failEndPage;
        }
        // A printer that cannot be opened is reported here too, so callers of BeginPrintJob need
        // no error path of their own.
        EXPECT_EQ(PrintFile(job, file), c.result);
        EXPECT_EQ(job, nullptr);
        ASSERT_EQ(rig.prompts.asked.size(), 1u);
        EXPECT_EQ(rig.prompts.asked[0].first, Id(c.result));
        if (rig.device != nullptr) {
            const auto& events = rig.device->events;
            EXPECT_EQ(std::count(events.begin(), events.end(), "AbortDocument"), c.aborted ? 1 : 0);
        }
    }
}

TEST(PrintJob, UnreadableTextAsksRetryOrCancelPerLine) {
    Rig rig;
    // There are three questions but two scripted answers. The last question goes unscripted and
    // counts as Cancel.
    rig.prompts.answers = {PromptAnswer::Retry, PromptAnswer::Cancel};
    FakePrintSource file;
    file.pages.push_back(CodePage(FakePrintSource::Page(1), "t", 1, 2));
    file.loadTextResults = {1030, 1030, 1031};
    auto job = rig.Begin(1, 1);
    // Cancel here gives up the text of one line, not the job, so the outcome is still Printed.
    ASSERT_EQ(PrintFile(job, file), PrintResult::Printed);
    // Header line: fails, Retry, fails, Cancel (goes on); next line: fails, Cancel.
    const std::vector<std::pair<int, std::string>> asked = {
        {1030, "a.c"}, {1030, "a.c"}, {1031, "a.c"}};
    EXPECT_EQ(rig.prompts.asked, asked);
}

// Each file of a run tells whether lines went out without their text: the
// pages print all the same (blank lines), but the caller must not take them
// as printed. A Retry that reads the text in the end loses nothing.
TEST(PrintJob, TellsPerFileWhetherTextWentMissing) {
    Rig rig;
    // The first two answers serve the two lines of unread.c, the third the single failure of
    // retried.c.
    rig.prompts.answers = {PromptAnswer::Cancel, PromptAnswer::Cancel, PromptAnswer::Retry};
    FakePrintSource fine, unread, retried;
    fine.name = "fine.c";
    unread.name = "unread.c";
    retried.name = "retried.c";
    for (FakePrintSource* f : {&fine, &unread, &retried})
        f->pages.push_back(CodePage(FakePrintSource::Page(1), "t", 1, 2));
    unread.loadTextResults = {1030, 1030};
    retried.loadTextResults = {1031};
    auto job = rig.Begin(3, 3);
    RecordingPrintDevice& device = *rig.device;
    // Starting with true shows that PrintFile writes false itself. Likewise the true left by
    // unread.c must not carry over to retried.c.
    bool missing = true;
    ASSERT_EQ(PrintFile(job, fine, &missing), PrintResult::Printed);
    EXPECT_FALSE(missing);
    ASSERT_EQ(PrintFile(job, unread, &missing), PrintResult::Printed);
    EXPECT_TRUE(missing);
    ASSERT_EQ(PrintFile(job, retried, &missing), PrintResult::Printed); // the job closes here
    EXPECT_FALSE(missing);
    EXPECT_EQ(job, nullptr);
    EXPECT_EQ(device.pagesStarted, 3);
    EXPECT_EQ(std::count(device.events.begin(), device.events.end(), "EndDocument"), 1);
    const std::vector<std::pair<int, std::string>> asked = {
        {1030, "unread.c"}, {1030, "unread.c"}, {1031, "retried.c"}};
    EXPECT_EQ(rig.prompts.asked, asked);

    // Without anyone to ask, a read error leaves the text out just the same.
    Rig silent;
    PrintSetup setup = silent.Setup();
    setup.prompts = nullptr;
    auto quiet = BeginPrintJob(setup, 1, 1);
    // One failed read is enough to mark the file, even if its other line is read.
    unread.loadTextResults = {1030};
    ASSERT_EQ(PrintFile(quiet, unread, &missing), PrintResult::Printed);
    EXPECT_TRUE(missing);
    EXPECT_TRUE(silent.prompts.asked.empty());
}

// What a PDF reader navigates by: the title of the print, a bookmark per file
// at its first printed page with its topics under it (those after a group
// topic under the group), and a link from each index line to its page when
// that page prints in the same document.
TEST(PrintJob, TellsTheDeviceBookmarksLinksAndTitle) {
    Rig rig;
    FakePrintSource a;
    FakePage contents = CodePage(FakePrintSource::Page(0), "/HOME/U/SRC", 1, 0);
    for (unsigned target : {1u, 2u, 10u}) {
        FakeLine index{kDrawNormal, {"Topic . . . " + std::to_string(target)}, 0};
        // The contents page prints before its targets, so their document page numbers must be
        // known before those pages exist.
        index.indexTarget = FakePrintSource::Page(target);
        contents.lines.push_back(index);
    }
    a.pages.push_back(contents);
    a.pages.push_back(CodePage(FakePrintSource::Page(1), "Setup", 2));
    a.pages.back().breakKind = 2;
    a.pages.push_back(CodePage(FakePrintSource::Page(2), "Loop", 5));
    a.pages.back().breakKind = 2;
    a.pages.back().due = false; // unchanged: no link goes there
    a.pages.push_back(CodePage(FakePrintSource::Page(10), "Main", 8));
    // Kind 3 opens a group: "Main" stays at level 1 and the following topic of kind 2, "Exit",
    // moves to level 2.
    a.pages.back().breakKind = 3;
    // A soft break continues its topic, so it adds a document page but no bookmark.
    a.pages.push_back(CodePage(FakePrintSource::Page(10, 1), "Main", 11)); // soft break
    a.pages.push_back(CodePage(FakePrintSource::Page(11), "Exit", 14));
    a.pages.back().breakKind = 2;
    FakePrintSource b;
    b.name = "b.h";
    b.pages.push_back(CodePage(FakePrintSource::Page(1), "/HOME/U/SRC", 1));
    // A new file leaves the group that a.c ended in, so this topic is back at level 1.
    b.pages.back().breakKind = 2;

    auto job = rig.Begin(2, 6);
    ASSERT_EQ(PrintFile(job, a), PrintResult::Printed);
    ASSERT_EQ(PrintFile(job, b), PrintResult::Printed);
    const RecordingPrintDevice& d = *rig.device;
    EXPECT_EQ(d.title, "Marlinde: /home/u/src \xE2\x80\x94 2 files, 6 pages");
    using B = RecordingPrintDevice::Bookmark;
    // Page numbers are those of the document. With page 2 left out, the contents page and pages 1,
    // 10, 10.1 and 11 become 1 to 5, and b.h starts at 6.
    const std::vector<B> bookmarks = {{1, 0, "A.C  C file"}, {2, 1, "Setup"},
                                      {3, 1, "Main"},        {5, 2, "Exit"},
                                      {6, 0, "B.H  C file"}, {6, 1, "/HOME/U/SRC"}};
    EXPECT_EQ(d.bookmarks, bookmarks);
    // Index rows 1 and 3 of the contents page (row r at 48 + 24 (r - 1)):
    // pages 1 and 10 are the document's pages 2 and 3; page 2 is not printed.
    using L = RecordingPrintDevice::Link;
    // A link covers its whole row, 800 by 24 pixels, not just the characters drawn.
    const std::vector<L> links = {{1, 200, 48, 800, 24, 2}, {1, 200, 96, 800, 24, 3}};
    EXPECT_EQ(d.links, links);
}

// A null job must yield an outcome other than Printed instead of being dereferenced.
TEST(PrintJob, PrintFileWithoutJobFailsQuietly) {
    std::unique_ptr<ZPrintJob> none;
    FakePrintSource file;
    EXPECT_NE(PrintFile(none, file), PrintResult::Printed);
}

TEST(PrintText, FormatsDatesAndGridLengths) {
    std::tm tm{};
    tm.tm_year = 126, tm.tm_mon = 11, tm.tm_mday = 31, tm.tm_hour = 9, tm.tm_min = 5;
    tm.tm_isdst = -1;
    // The year is cut to two digits: 126 stands for 2026 and prints as 26.
    EXPECT_EQ(FormatFileDate(std::mktime(&tm)), "31 DEC 26  09:05");
    EXPECT_EQ(FormatDay(std::mktime(&tm)), "31 DEC 26");

    // Text that is valid UTF-8 counts its characters. Otherwise each byte is one grid cell: in the
    // Latin-1 string, 0xE9 would open a three-byte sequence, but "t" cannot continue it, so the
    // result is 3.
    EXPECT_EQ(GridLength(""), 0u);
    EXPECT_EQ(GridLength("abc"), 3u);
    EXPECT_EQ(GridLength("\xc3\xa9"), 1u);     // UTF-8
    EXPECT_EQ(GridLength("\xe9t\xe9"), 3u);    // Latin-1
    EXPECT_EQ(GridLength("\xc3"), 1u);         // cut UTF-8 counts as bytes
    EXPECT_EQ(GridLength("\xed\xa0\x80"), 3u); // a surrogate is not UTF-8
    EXPECT_EQ(UpperCase("readme.txt"), "README.TXT");
}

} // namespace
} // namespace marlinde
