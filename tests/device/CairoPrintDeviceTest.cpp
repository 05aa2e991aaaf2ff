/*
 * Prints real C source through the Cairo PDF device and judges the result from outside, by running
 * pdfinfo, pdftotext, pdffonts and qpdf on the file, so those tools must be installed. Source text
 * is written to a temporary directory, paginated into a ZSourceFile, wrapped in a
 * SourceFilePrintSource and sent by `Print` through BeginPrintJob and PrintFile; `PrintToPdf` does
 * the same with a printer that writes a named file. Other tests drive the device or AssemblePdf
 * directly. The failure tests compare directory listings, so a stray file counts as much as a
 * wrong result.
 */
#include "../unit/engine/ScanTestSupport.h"
#include "../unit/print/FakePrintSource.h"
#include "ToolOutput.h"

#include "device/CairoFonts.h"
#include "device/CairoPrintDevice.h"
#include "device/CairoPrinterSource.h"
#include "device/PdfAssembly.h"
#include "device/PdfFileDestination.h"
#include "print/HouseFonts.h"
#include "print/RecordingPrintDevice.h"
#include "print/SourceFilePrintSource.h"
#include "print/ZPrintJob.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace marlinde {
namespace {

using printtest::FakeProgress;

std::string Fixture(const char* name) {
    return test::ReadFile(std::string(MARLINDE_FIXTURES) + "/print/" + name);
}

// A C fixture with three topics, paginated in a directory of its own.
struct PaginatedFixture {
    // The order of these members matters: they are destroyed in reverse, so the source file goes
    // before the context it was built with and the directory it was read from.
    test::TempDirectory dir;
    PaginationContext context;
    std::unique_ptr<ZSourceFile> file;

    // The source must be on disk before the ZSourceFile is paginated. The pagination result is not
    // checked here; a test that depends on it asserts PaginationStatus itself.
    PaginatedFixture() {
        dir.Write("wordlen.c", Fixture("wordlen.c"));
        file = std::make_unique<ZSourceFile>(context, dir.path(), "wordlen.c",
                                             test::MakeAttributes(2));
        file->Paginate();
    }
};

// The outcome compares with a PrintResult or with a MessageId, so a test can name the exact
// refusal it expects. The job's page count is taken from the source itself, which keeps it in step
// with what PrintFile is given.
PrintOutcome Print(PrintSource& file, PrinterSource& printer, PrintProgress* progress = nullptr,
                   PrintingFonts fonts = DefaultPrintingFonts()) {
    PrintSetup setup;
    setup.printer = &printer;
    setup.fonts = fonts;
    setup.progress = progress;
    auto job = BeginPrintJob(setup, 1, static_cast<unsigned>(file.PagesToPrint().size()));
    return PrintFile(job, file);
}

// Each call makes its own printer source, so no paper or output name carries over from an earlier
// print.
PrintOutcome PrintToPdf(PrintSource& file, const std::string& pdf,
                        PrintProgress* progress = nullptr) {
    CairoPrinterSource printer;
    printer.SetPdfOutput(pdf);
    return Print(file, printer, progress);
}

// Lists bare names, so expectations do not depend on where the temporary directory lies, and sorts
// them because directory iteration has no specified order. A directory that does not exist throws.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CairoPrintDevice, StoredFacesResolveToMetricCompatibleFonts) {
    CairoFonts& fonts = CairoFonts::Shared();
    struct Case {
        DeviceFont font;
        const char* file;
    } cases[] = {
        {{"Courier New", -83, 400, false}, "LiberationMono-Regular"},
        {{"Courier New", -83, 700, false}, "LiberationMono-Bold."},
        {{"Courier New", -83, 400, true}, "LiberationMono-Italic"},
        {{"Courier New", -83, 700, true}, "LiberationMono-BoldItalic"},
        {{"Arial", -58, 400, false}, "LiberationSans-Regular"},
    };
    // The expected names are looked for as substrings of the file's name. The dot after "Bold." is
    // needed: without it a bold italic file would pass for the bold one.
    for (const Case& c : cases)
        EXPECT_NE(fonts.FileOf(c.font).find(c.file), std::string::npos)
            << c.font.face << " " << c.font.weight << " " << fonts.FileOf(c.font);
}

// The numbers the print engine and the house-style checks see, as the earlier
// Qt device measured them on a 1200 pixels per inch A4 printer.
TEST(CairoPrintDevice, MeasuresAsThePrinterDidBefore) {
    // Measuring needs no destination: no document is started on this device.
    CairoPrintDevice device(PaperLayout{}, nullptr);
    // The sizes fit a sheet of 595 by 842 whole points. Across, 595 × 1200 / 72 = 9916.7, less two
    // margins of 300 pixels (6.35 mm is a quarter inch), gives 9317; an exact 210 mm would give
    // 9321.
    EXPECT_EQ(device.PrintableWidth(), 9317); // A4 less 6.35 mm each side
    EXPECT_EQ(device.PrintableHeight(), 13433);
    EXPECT_EQ(device.PixelsPerInchY(), 1200);
    struct Case {
        DeviceFont font;
        FontMetrics metrics;
    } cases[] = {
        {{"Arial", -116, 400, false}, {68, 130, 4}},
        {{"Arial", -58, 400, false}, {34, 65, 2}},
        {{"Arial", -1000, 400, false}, {590, 1117, 33}},
        {{"Courier New", -166, 400, false}, {100, 188, 0}},
        {{"Courier New", -166, 700, false}, {100, 188, 0}},
        {{"Courier New", -83, 400, true}, {50, 94, 0}},
        {{"Courier New", -7, 400, false}, {4, 8, 0}},
        {{"Courier New", -1, 400, false}, {1, 1, 0}},
        // 0 is the platform's default size; heights no real font has are
        // held where the metrics still mean something: too wide for a page.
        {{"Courier New", 0, 400, false}, {120, 227, 0}},
        {{"Courier New", -16384, 400, false}, {9832, 18560, 0}},
        {{"Courier New", INT_MAX, 400, false}, {9832, 18560, 0}},
        {{"Courier New", -INT_MAX, 400, false}, {9832, 18560, 0}},
    };
    // The last three cases expect the metrics of height 16384 even at both ends of the int range.
    // Their first metric, 9832, exceeds the printable width of 9317, so a single character is
    // already too wide.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font.face + " " + std::to_string(c.font.height));
        device.SelectFont(c.font);
        EXPECT_EQ(device.Metrics(), c.metrics);
    }
    struct Extent {
        int height;
        const char* text;
        int width;
    } extents[] = {
        {-116, "GUESS.BAS", 670},         {-116, "Table of Contents", 915},
        {-116, "ABCabc 0123", 716},       {-58, "Hello, World 12", 396},
        {-1000, "Hello, World 12", 6836}, {-7, "Table of Contents", 55},
    };
    // Widths must scale with the height without drifting at small sizes: "Table of Contents" is
    // 915 at height 116, and 915 × 7 / 116 = 55.2 agrees with the 55 expected at height 7.
    // Rounding each letter to whole pixels would show up there first.
    for (const Extent& e : extents) {
        device.SelectFont({"Arial", e.height, 400, false});
        EXPECT_EQ(device.TextExtent(e.text), e.width) << e.text << " " << e.height;
    }
    device.SelectFont({"Courier New", -166, 400, false});
    // Nine characters of about 99.6 pixels each come to 896. Multiplying the rounded metric of 100
    // would give 900, so the extent must come from the unrounded advance.
    EXPECT_EQ(device.TextExtent("GUESS.BAS"), 896);
    // The same three letters are five bytes in UTF-8 and three in Latin-1. The second string is
    // not valid UTF-8, so it has to be read as Latin-1; counting bytes would make the widths
    // differ.
    EXPECT_EQ(device.TextExtent("\xc3\xa9t\xc3\xa9"),
              device.TextExtent("\xe9t\xe9")); // UTF-8, Latin-1
}

TEST(CairoPrintDevice, AGarbageTextHeightIsTooWideForThePage) {
    test::TempDirectory dir;
    PaginatedFixture fixture;
    SourceFilePrintSource file(*fixture.file);
    CairoPrinterSource printer;
    const std::string pdf = dir.path() + "/huge.pdf";
    printer.SetPdfOutput(pdf);
    PrintingFonts fonts = DefaultPrintingFonts();
    // Close to the top of the int range, where scaling could overflow into a small or negative
    // width and slip past the width check.
    fonts.text.height = 2000000000;
    EXPECT_EQ(Print(file, printer, nullptr, fonts), MessageId::LineWiderThanPage);
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST(CairoPrintDevice, PrintsTheFixtureToPdf) {
    PaginatedFixture fixture;
    ASSERT_EQ(fixture.file->PaginationStatus(), PaginationResult::Paginated);
    SourceFilePrintSource source(*fixture.file);
    const auto pageCount = static_cast<int>(source.PagesToPrint().size());
    ASSERT_EQ(pageCount, 4); // contents and three topics

    // What the engine draws, page by page, from a recording of the same run.
    RecordingPrinterSource recorder;
    // One fixed set of metrics for every font means the recorded coordinates cannot match the
    // PDF's. The recording serves for the texts, their order and which of them share a row.
    recorder.make = [] {
        auto device = std::make_unique<RecordingPrintDevice>(1200, 1600, 600);
        device->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 2}; };
        return device;
    };
    ASSERT_EQ(Print(source, recorder), PrintResult::Printed);
    // The recorder owns the device, so it must outlive this reference.
    const RecordingPrintDevice& drawn = *recorder.made.at(0);

    test::TempDirectory dir;
    const std::string pdf = dir.path() + "/wordlen.pdf";
    ASSERT_EQ(PrintToPdf(source, pdf), PrintResult::Printed);
    EXPECT_NE(test::ToolOutput("pdfinfo '" + pdf + "'").find("Pages:           4\n"),
              std::string::npos);
    // The tool's own output is discarded and the shell prints its exit status instead. qpdf also
    // exits with a nonzero status for mere warnings, so those fail the test too.
    EXPECT_EQ(test::ToolOutput("qpdf --check '" + pdf + "' >/dev/null 2>&1; echo $?"), "0\n");

    for (int page = 1; page <= pageCount; ++page) {
        SCOPED_TRACE(page);
        std::istringstream lines(test::ToolOutput("pdftotext -layout -f " + std::to_string(page) +
                                                  " -l " + std::to_string(page) + " '" + pdf +
                                                  "' -"));
        std::vector<std::string> text;
        for (std::string line; std::getline(lines, line);)
            text.push_back(line);
        // Header (left part and title) on the first line, then every text row
        // in order, then the footer: date, page number, name.
        const auto texts = drawn.TextsOnPage(page);
        // Two header texts and three footer texts are the least a page can have; the indexing
        // below relies on it.
        ASSERT_GE(texts.size(), 5u);
        std::vector<std::string> expected{texts[0].text, texts[1].text};
        // Runs drawn at the same height are one row split by font changes, so they are joined
        // again. The map's order by y then gives the rows from top to bottom.
        std::map<int, std::string> rows;
        // Stops before the three footer texts: with 8 texts, i takes 2, 3 and 4. Adding to i
        // instead of subtracting from the unsigned size avoids wrapping round.
        for (std::size_t i = 2; i + 3 < texts.size(); ++i)
            rows[texts[i].y] += texts[i].text;
        // The indent is dropped because pdftotext lays out its own spacing. A row must hold
        // something besides spaces, or substr would throw.
        for (const auto& [y, row] : rows)
            expected.push_back(row.substr(row.find_first_not_of(' ')));
        // The contents page is numbered 0, so the second sheet shows 1. The date before it in the
        // footer is left out, as it changes from run to run.
        expected.push_back(std::to_string(page - 1) + " ");
        expected.push_back("WORDLEN.C");
        std::size_t at = 0;
        for (const std::string& want : expected) {
            // The position moves only forward, which is what proves the order. It stays on a line
            // that matched, so several pieces of one line can be found there.
            while (at < text.size() && text[at].find(want) == std::string::npos)
                ++at;
            ASSERT_LT(at, text.size()) << "missing or out of order: " << want;
            if (&want == &expected[0])
                continue; // the title is on the header's line
        }
    }
    EXPECT_EQ(drawn.TextsOnPage(1)[0].text, "Test file"); // the contents page
    EXPECT_EQ(drawn.TextsOnPage(3)[0].text, "00028");     // Report's marker line

    // On the grid: the counters' comment starts in column 26, whatever its
    // font; text rows evenly spaced.
    const std::string words = test::ToolOutput("pdftotext -bbox -f 1 -l 1 '" + pdf + "' -");
    // Captures the left edge, the top edge and the word. The raw string needs its own delimiter
    // because the pattern itself contains a parenthesis followed by a quote.
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    std::map<std::string, std::vector<std::pair<double, double>>> at;
    for (auto it = std::sregex_iterator(words.begin(), words.end(), word);
         it != std::sregex_iterator(); ++it)
        at[(*it)[3]].emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    // Looking up a missing word creates an empty list, so it fails here on the count before the
    // first element is read.
    ASSERT_EQ(at["counts[LIMIT];"].size(), 1u);
    const double y7 = at["counts[LIMIT];"][0].second;
    // Words in different faces may differ slightly in their top edge, hence the tolerance of one
    // point. A word not on the row gives -1, which the assertions below refuse.
    auto xOnRow = [&](const std::string& w) {
        for (auto [x, y] : at[w])
            if (std::abs(y - y7) < 1.0)
                return x;
        return -1.0;
    };
    const double staticX = xOnRow("static"), intX = xOnRow("int"), commentX = xOnRow("/*");
    ASSERT_GE(staticX, 0);
    ASSERT_GT(intX, staticX);
    ASSERT_GT(commentX, intX);
    // "static " fills 7 columns, so both quotients are the width of one column in points. The
    // tolerance of 0.05 allows the comment to be at most about 1.3 points off over 26 columns.
    EXPECT_NEAR((commentX - staticX) / 26, (intX - staticX) / 7, 0.05);
    ASSERT_EQ(at["#include"].size(), 2u); // rows 2 and 3
    const double step = at["#include"][1].second - at["#include"][0].second;
    ASSERT_EQ(at["#define"].size(), 1u); // three rows on, past a blank one
    // A step near zero would make the spacing check below pass for rows printed on top of each
    // other.
    EXPECT_GT(step, 1.0);
    EXPECT_NEAR(at["#define"][0].second - at["#include"][0].second, 3 * step, 0.5);

    // Comments in the italic face, function headings in the bold one, all of
    // them subsets embedded.
    const std::string fonts = test::ToolOutput("pdffonts '" + pdf + "'");
    // The plus sign follows the tag that marks a subset. The space after the last name keeps the
    // bold and italic faces from standing in for the regular one.
    for (const char* face :
         {"+LiberationMono-Italic", "+LiberationMono-Bold", "+LiberationSans", "+LiberationMono "})
        EXPECT_NE(fonts.find(face), std::string::npos) << fonts;
    // pdffonts answers yes or no for embedding, subsetting and a Unicode map, so one "no" in any
    // of these columns fails.
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << fonts;
}

TEST(CairoPrintDevice, TheChosenSheetHoldsForTheRun) {
    test::TempDirectory dir;
    CairoPrinterSource printer;
    printer.SetPdfOutput(dir.path() + "/chosen.pdf");
    printer.SetPaper(PaperLayout{595, 420, SheetMargins{}}); // A5 landscape
    std::unique_ptr<PrintDevice> device;
    // Zero means success. The paper must still hold when `Print` asks the same source for a device
    // again below.
    ASSERT_EQ(printer.PrinterDeviceContext(device), 0);
    EXPECT_GT(device->PrintableWidth(), device->PrintableHeight());
    PaginatedFixture fixture;
    SourceFilePrintSource file(*fixture.file);
    // Sixty lines do not fit on that page: refused before anything is written.
    EXPECT_EQ(Print(file, printer), MessageId::PageTooSmall);
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{});
}

TEST(CairoPrintDevice, FailuresLeaveNoDocument) {
    PaginatedFixture fixture;
    SourceFilePrintSource file(*fixture.file);
    test::TempDirectory dir;
    // A file that cannot be created fails the document's start.
    EXPECT_EQ(PrintToPdf(file, dir.path() + "/missing/sample.pdf"), MessageId::StartDocFailed);

    // Cancel while the first page spools: nothing is written, and an earlier
    // file of that name is left as it was.
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier);
        test::TempDirectory out;
        const std::string pdf = out.path() + "/cancelled.pdf";
        if (earlier)
            out.Write("cancelled.pdf", "earlier");
        FakeProgress progress;
        // Set before the print begins, so the cancel is already pending when the first page is
        // spooled.
        progress.waitingCancel = true;
        EXPECT_EQ(PrintToPdf(file, pdf, &progress), MessageId::EndPageFailed);
        // Listing the whole directory also catches a temporary file left beside the target.
        EXPECT_EQ(FilesIn(out.path()),
                  earlier ? std::vector<std::string>{"cancelled.pdf"} : std::vector<std::string>{});
        if (earlier) {
            EXPECT_EQ(test::ReadFile(pdf), "earlier");
            // A run that completes replaces it, keeping its permission bits.
            std::filesystem::permissions(pdf, std::filesystem::perms(0640));
            EXPECT_EQ(PrintToPdf(file, pdf), PrintResult::Printed);
            EXPECT_EQ(test::ReadFile(pdf).rfind("%PDF-", 0), 0u);
            EXPECT_EQ(std::filesystem::status(pdf).permissions(), std::filesystem::perms(0640));
            EXPECT_EQ(FilesIn(out.path()), std::vector<std::string>{"cancelled.pdf"});
        }
    }
}

TEST(CairoPrintDevice, AFileAskedForWhenTheDocumentStarts) {
    // No name is a refusal, not a failure: nothing to report or to name.
    // A name that cannot be written is reported, naming that file.
    test::TempDirectory dir;
    const std::string unwritable = dir.path() + "/missing/asked.pdf";
    for (const std::string& answer : {std::string(), unwritable, dir.path() + "/asked.pdf"}) {
        SCOPED_TRACE(answer);
        auto destination = std::make_unique<PdfFileDestination>(std::string());
        int asked = 0;
        // The callback must be set before the destination is moved into the device. It captures by
        // reference, and both variables are declared before the device, so they outlive it.
        destination->askOutputFile = [&] {
            ++asked;
            return answer;
        };
        CairoPrintDevice device(PaperLayout{}, std::move(destination));
        int reported = 0;
        device.reportFailure = [&](int, const std::string&) { ++reported; };
        const bool started = device.StartDocument("A.C");
        // One question per start, whatever the answer: a name that fails is not asked for again.
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(started, answer == dir.path() + "/asked.pdf");
        if (answer == unwritable) {
            EXPECT_TRUE(IsMessageId(device.failure()));
            EXPECT_EQ(device.failureMessage(), device.failure());
            EXPECT_EQ(device.failureName(), unwritable);
            EXPECT_EQ(reported, 1);
        } else {
            EXPECT_EQ(device.failure(), 0);
            EXPECT_EQ(device.failureMessage(), 0);
            EXPECT_EQ(reported, 0);
        }
        // Called after a start that failed as well as one that succeeded; in either case nothing
        // may remain in the directory.
        device.AbortDocument();
        EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{});
    }
}

// A print long enough to be written in many blocks, by several threads where
// the machine has them, comes out as one document with its pages in order.
TEST(CairoPrintDevice, ALongPrintKeepsItsPagesInOrder) {
    test::TempDirectory dir;
    std::string text;
    // Six-digit numbers from 100001 to 103000 give every declaration the same length and a shared
    // "line1" prefix, by which the words are picked out of headers and footers later.
    for (int line = 1; line <= 3000; ++line)
        text += "int line" + std::to_string(100000 + line) + ";\n";
    dir.Write("long.c", text);
    PaginationContext context;
    ZSourceFile file(context, dir.path(), "long.c", test::MakeAttributes(2));
    file.Paginate();
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    SourceFilePrintSource source(file);
    const auto pages = source.PagesToPrint().size();
    // Makes sure the print is long enough for the test to mean anything.
    ASSERT_GT(pages, 40u);

    const std::string pdf = dir.path() + "/long.pdf";
    ASSERT_EQ(PrintToPdf(source, pdf), PrintResult::Printed);
    EXPECT_EQ(test::ToolOutput("qpdf --check '" + pdf + "' >/dev/null 2>&1; echo $?"), "0\n");
    EXPECT_NE(
        test::ToolOutput("pdfinfo '" + pdf + "'").find("Pages:           " + std::to_string(pages)),
        std::string::npos);
    std::istringstream words(test::ToolOutput("pdftotext '" + pdf + "' -"));
    int expected = 100001;
    for (std::string word; words >> word;)
        if (word.rfind("line1", 0) == 0) {
            ASSERT_EQ(word, "line" + std::to_string(expected) + ";");
            ++expected;
        }
    // 100001 plus 3000 lines; this catches lines missing at the end, which the comparison in the
    // loop cannot see.
    EXPECT_EQ(expected, 103001);
}

// Joining takes the pages asked for in the order asked for, and refuses
// (leaving the output alone) what it cannot join.
TEST(CairoPrintDevice, JoiningPartsTakesThePagesInTheirPlaces) {
    PaginatedFixture fixture;
    SourceFilePrintSource source(*fixture.file);
    test::TempDirectory dir;
    ASSERT_EQ(PrintToPdf(source, dir.path() + "/part.pdf"), PrintResult::Printed);
    const std::string part = test::ReadFile(dir.path() + "/part.pdf");

    std::string joined;
    // Places name a part counted from 0 and a page counted from 1. Both parts are the same bytes,
    // so their object numbers all clash and joining has to keep them apart. Taking pages 4 to 1
    // from alternate copies shows that neither order nor origin is assumed.
    ASSERT_TRUE(AssemblePdf({part, part}, {{1, 4}, {0, 3}, {1, 2}, {0, 1}},
                            {{0, "WORDLEN.C", 1}, {1, "Report", 2}}, {{1, 10, 10, 90, 20, 3}},
                            "Marlinde: reversed", joined));
    const std::string pdf = dir.path() + "/joined.pdf";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // qpdf opens it.
    std::ofstream(pdf, std::ios::binary) << joined;
    EXPECT_EQ(test::ToolOutput("qpdf --check '" + pdf + "' >/dev/null 2>&1; echo $?"), "0\n");
    EXPECT_NE(
        test::ToolOutput("pdfinfo '" + pdf + "'").find("Title:           Marlinde: reversed\n"),
        std::string::npos);
    auto pageText = [](const std::string& file, int page) {
        const std::string p = std::to_string(page);
        return test::ToolOutput("pdftotext -layout -f " + p + " -l " + p + " '" + file + "' -");
    };
    // Reversed places: page 1 of the joined file is page 4 of the part, 5 - 1.
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(pageText(pdf, page), pageText(dir.path() + "/part.pdf", 5 - page)) << page;

    struct Case {
        const char* what;
        std::vector<std::string> parts;
        std::vector<PdfPagePlace> places;
    } refused[] = {
        {"not a PDF", {"%PDF-1.5\nnothing"}, {{0, 1}}},
        {"cut short", {part.substr(0, part.size() / 2)}, {{0, 1}}},
        {"no such page", {part}, {{0, 5}}},
        {"no such part", {part}, {{1, 1}}},
        {"a page twice", {part}, {{0, 1}, {0, 1}}},
        {"no pages", {part}, {}},
    };
    // The output starts with a known text, so a refusal that cleared or partly filled it would
    // show. The file cut in half has lost its end, where a PDF keeps the way to its
    // cross-reference data.
    for (const Case& c : refused) {
        std::string out = "kept";
        EXPECT_FALSE(AssemblePdf(c.parts, c.places, {}, {}, "x", out)) << c.what;
        EXPECT_EQ(out, "kept") << c.what;
    }
}

} // namespace
} // namespace marlinde
