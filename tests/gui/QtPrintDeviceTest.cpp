/*
 * Tests printing through Qt from font choice to finished PDF. A paginated C fixture is wrapped as
 * a print source and sent through Print or PrintToPdf, and the PDF is then read back with the
 * command-line tools pdfinfo, pdftotext and pdffonts. The main test prints the same source to a
 * recording device as well and uses that recording as the expected text. Refused, failed and
 * cancelled runs are judged by their return code and by the files left in the directory.
 */
#include "../unit/engine/ScanTestSupport.h"
#include "../unit/print/FakePrintSource.h"

#include "platform/QtPrintDevice.h"
#include "platform/QtPrinterSource.h"
#include "print/HouseFonts.h"
#include "print/PrintText.h"
#include "print/RecordingPrintDevice.h"
#include "print/SourceFilePrintSource.h"
#include "print/ZPrintJob.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <fstream>

namespace marlinde {
namespace {

using printtest::FakeProgress;

// The arguments are static because QApplication refers to them for its whole life.
void EnsureApp() {
    static int argc = 1;
    static char name[] = "marlinde_gui_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: it must outlive every test's fonts.
    if (QCoreApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

// Read in binary mode, so line ends reach the paginator unchanged. A file that cannot be opened
// gives an empty string rather than an error.
std::string Fixture(const char* name) {
    std::ifstream in(std::string(MARLINDE_FIXTURES) + "/print/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A C fixture with three topics, paginated in a directory of its own.
struct PaginatedFixture {
    // Declaration order matters: the source file is built with the directory's path and the
    // context, so both are declared first and destroyed after it.
    test::TempDirectory dir;
    PaginationContext context;
    std::unique_ptr<ZSourceFile> file;

    PaginatedFixture() {
        dir.Write("wordlen.c", Fixture("wordlen.c"));
        file = std::make_unique<ZSourceFile>(context, dir.path(), "wordlen.c",
                                             test::MakeAttributes(2));
        file->Paginate();
    }
};

// Waits at most 30 seconds and ignores the exit code. A tool that is missing or fails yields no
// useful output, so the failure shows up in the caller's check of the text.
QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Runs a whole job from page 1 to the number of pages the source offers. The result is 0 on
// success, otherwise a code such as 1130 or 1134, which the tests compare.
int Print(PrintSource& file, PrinterSource& printer, PrintProgress* progress = nullptr) {
    PrintSetup setup;
    setup.printer = &printer;
    setup.fonts = DefaultPrintingFonts();
    setup.progress = progress;
    auto job = BeginPrintJob(setup, 1, static_cast<unsigned>(file.PagesToPrint().size()));
    return PrintFile(job, file);
}

int PrintToPdf(PrintSource& file, const QString& pdf, PrintProgress* progress = nullptr) {
    QtPrinterSource printer;
    printer.SetPdfOutput(pdf);
    return Print(file, printer, progress);
}

// The position is the left and top edge of the word's box, with y growing down the page.
struct Word {
    double x, y;
    QString text;
};

// Word boxes of one page, in reading order.
std::vector<Word> Words(const QString& pdf, int page) {
    const QString html = RunTool(
        "pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    // Captures xMin, yMin and the text, and skips the other two edges. The text stays escaped as
    // in the HTML, so a word with an angle bracket or ampersand would not compare equal to its
    // plain form.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back(Word{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return words;
}

// QFontInfo reports the font that was really matched, not the one asked for, so this test needs
// the Liberation fonts installed.
TEST(QtPrintDevice, StoredFacesResolveToMetricCompatibleFonts) {
    EnsureApp();
    EXPECT_EQ(QFontInfo(QtPrintDevice::MakeFont({"Courier New", -83, 400, false})).family(),
              "Liberation Mono");
    EXPECT_EQ(QFontInfo(QtPrintDevice::MakeFont({"Arial", -58, 400, false})).family(),
              "Liberation Sans");
    const QFont bold = QtPrintDevice::MakeFont({"Courier New", -83, 700, true});
    EXPECT_TRUE(QFontInfo(bold).bold());
    EXPECT_TRUE(QFontInfo(bold).italic());
}

TEST(QtPrintDevice, OddFontHeightsMeasureAsTheyAsk) {
    EnsureApp();
    QTemporaryDir dir;
    auto qprinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    qprinter->setOutputFileName(dir.filePath("unused.pdf"));
    QtPrintDevice device(std::move(qprinter));
    // 0 is the default size (readable at 1200 pixels per inch); Qt's metrics
    // must not wrap round for heights no real font has.
    struct Case {
        // The bounds are lower limits only. A height of -166 must give a cell of at least 150,
        // while -20000 needs just 15000, so an implementation may cap huge heights but may not let
        // them turn small or negative.
        int height, minCell;
    } cases[] = {{0, 100},        {-1, 1},          {-166, 150},
                 {-20000, 15000}, {INT_MAX, 15000}, {-INT_MAX, 15000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        device.SelectFont({"Courier New", c.height, 400, false});
        const FontMetrics m = device.Metrics();
        EXPECT_GT(m.averageCharWidth, 0);
        EXPECT_GE(m.cellHeight, c.minCell);
    }

    // A garbage text height is a font too wide for the page, not a tiny one.
    PaginatedFixture fixture;
    SourceFilePrintSource file(*fixture.file);
    QtPrinterSource printer;
    const QString pdf = dir.filePath("huge.pdf");
    printer.SetPdfOutput(pdf);
    PrintSetup setup;
    setup.printer = &printer;
    setup.fonts = DefaultPrintingFonts();
    // Only the text font is spoilt; the other fonts keep their defaults. The run must end with
    // 1130 and leave no PDF behind.
    setup.fonts.text.height = 2000000000;
    auto job = BeginPrintJob(setup, 1, 4);
    EXPECT_EQ(PrintFile(job, file), 1130);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(QtPrintDevice, PrintsTheFixtureToPdf) {
    EnsureApp();
    PaginatedFixture fixture;
    ASSERT_EQ(fixture.file->PaginationStatus(), 0);
    SourceFilePrintSource source(*fixture.file);
    const auto pageCount = static_cast<int>(source.PagesToPrint().size());
    ASSERT_EQ(pageCount, 4); // contents and three topics

    // What the engine draws, page by page, from a recording of the same run.
    RecordingPrinterSource recorder;
    // The fixed metrics make the recording independent of installed fonts. Its layout therefore
    // differs from the PDF's, and only the texts, their order and their grouping into rows are
    // compared.
    recorder.make = [] {
        auto device = std::make_unique<RecordingPrintDevice>(1200, 1600, 600);
        device->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 2}; };
        return device;
    };
    ASSERT_EQ(Print(source, recorder), 0);
    // Refers to a device owned by the recorder, which has to stay alive while the pages are
    // compared.
    const RecordingPrintDevice& drawn = *recorder.made.at(0);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("wordlen.pdf");
    ASSERT_EQ(PrintToPdf(source, pdf), 0);
    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+4\\n")));

    for (int page = 1; page <= pageCount; ++page) {
        SCOPED_TRACE(page);
        const QStringList text = RunTool("pdftotext", {"-layout", "-f", QString::number(page), "-l",
                                                       QString::number(page), pdf, "-"})
                                     .split('\n');
        // Header (left part and title) on the first line, then every text row
        // in order, then the footer: date, page number, name.
        const auto texts = drawn.TextsOnPage(page);
        // Two header texts and three footer texts are the least a page can have; what lies between
        // them are the text rows.
        ASSERT_GE(texts.size(), 5u);
        QStringList expected;
        // The gap between the two header parts may be of any width, as pdftotext fills it with
        // blanks to imitate the layout.
        expected << QRegularExpression::escape(QString::fromStdString(texts[0].text)) + "\\s+" +
                        QRegularExpression::escape(QString::fromStdString(texts[1].text)) + "$";
        // A row may be drawn in several pieces, for instance where the font changes. Pieces with
        // the same y are joined in drawing order, and the map's ordering then gives the rows from
        // top to bottom.
        std::map<int, std::string> rows;
        // Skips the two header texts and stops before the three of the footer: with 12 texts, i
        // runs from 2 to 8. With the minimum of five the loop does not run.
        for (std::size_t i = 2; i + 3 < texts.size(); ++i)
            rows[texts[i].y] += texts[i].text;
        for (const auto& [y, row] : rows)
            expected << QRegularExpression::escape(QString::fromStdString(row).trimmed());
        // The third text from the end holds date and time. Its first nine and last five characters
        // are matched apart, so that the spacing between them does not matter.
        const QString date = QString::fromStdString(texts[texts.size() - 3].text);
        expected << QRegularExpression::escape(date.left(9)) + "\\s+" +
                        QRegularExpression::escape(date.right(5)) + "\\s+" +
                        QString::number(page - 1) + "\\s+WORDLEN\\.C$";
        // The position only moves forward and steps past a matched line, so a line that is present
        // but too early counts as missing.
        int at = 0;
        for (const QString& want : expected) {
            const QRegularExpression re(want);
            while (at < text.size() && !re.match(text[at]).hasMatch())
                ++at;
            ASSERT_LT(at, text.size()) << "missing or out of order: " << want.toStdString();
            ++at;
        }
    }
    EXPECT_EQ(drawn.TextsOnPage(1)[0].text, "Test file"); // the contents page
    EXPECT_EQ(drawn.TextsOnPage(3)[0].text, "00028");     // Report's marker line

    // On the grid: the counters' comment starts in column 26, whatever its
    // font; text rows are evenly spaced.
    const auto words = Words(pdf, 1);
    // The declaration line is located by a word searched for only there, and its height then picks
    // out the other words of that line.
    double staticX = -1, intX = -1, commentX = -1, y7 = -1;
    for (const Word& w : words) {
        if (w.text == "counts[LIMIT];") {
            y7 = w.y;
            break;
        }
    }
    ASSERT_GT(y7, 0);
    for (const Word& w : words) {
        // Words of one line can differ slightly in height when their fonts differ, hence the
        // tolerance of one unit.
        if (std::abs(w.y - y7) > 1.0)
            continue;
        if (w.text == "static")
            staticX = w.x;
        if (w.text == "int")
            intX = w.x;
        if (w.text == "/*")
            commentX = w.x;
    }
    ASSERT_GE(staticX, 0);
    ASSERT_GT(intX, staticX);
    ASSERT_GT(commentX, intX);
    // "static" and the blank after it take seven columns, so the distance to "int" is seven column
    // widths. If that were 42 units, a column would be 6 and the comment would have to start 156
    // units from "static".
    const double column = (intX - staticX) / 7;
    EXPECT_NEAR((commentX - staticX) / 26, column, 0.05);

    // The first two includes stand on rows 2 and 3, so their distance is one row step. With row 4
    // blank, the define on row 5 must lie three steps below the first include.
    double includeY[2] = {-1, -1};
    int found = 0;
    for (const Word& w : words)
        if (w.text == "#include" && found < 2)
            includeY[found++] = w.y;
    ASSERT_EQ(found, 2);
    const double step = includeY[1] - includeY[0]; // rows 2 and 3
    double defineY = -1;
    for (const Word& w : words)
        if (w.text == "#define")
            defineY = w.y; // three rows on, past a blank one
    EXPECT_GT(step, 1.0);
    EXPECT_NEAR(defineY - includeY[0], 3 * step, 0.5);

    // Comments in the italic face, function headings in the bold one.
    const QString fonts = RunTool("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains("LiberationMono-Italic")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationMono-Bold")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
}

TEST(QtPrintDevice, PrintSetupChoiceHoldsForTheRun) {
    EnsureApp();
    QTemporaryDir dir;
    QPrinter configured(QPrinter::HighResolution);
    configured.setOutputFileName(dir.filePath("chosen.pdf"));
    configured.setOutputFormat(QPrinter::PdfFormat);
    configured.setPageSize(QPageSize(QPageSize::A5));
    configured.setPageOrientation(QPageLayout::Landscape);
    QtPrinterSource printer;
    printer.Choose(configured);
    std::unique_ptr<PrintDevice> device;
    // This device only serves to inspect the page. Print below asks the same printer for another
    // one, which shows that the choice is not used up by the first request.
    ASSERT_EQ(printer.PrinterDeviceContext(device), 0);
    // A5 landscape: wider than high.
    EXPECT_GT(device->PrintableWidth(), device->PrintableHeight());
    EXPECT_EQ(device->PixelsPerInchY(), 1200);
    PaginatedFixture fixture;
    SourceFilePrintSource file(*fixture.file);
    // Sixty lines do not fit on that page: refused before anything is written.
    EXPECT_EQ(Print(file, printer), 1131);
    EXPECT_FALSE(QFile::exists(dir.filePath("chosen.pdf")));
}

TEST(QtPrintDevice, FailuresLeaveNoDocument) {
    EnsureApp();
    QTemporaryDir dir;
    PaginatedFixture fixture;
    SourceFilePrintSource file(*fixture.file);
    // A file that cannot be created fails the document's start.
    EXPECT_EQ(PrintToPdf(file, dir.filePath("missing/sample.pdf")), 1135);

    // Cancel while the first page spools: the partial PDF is removed and an
    // earlier file of that name is left as it was.
    for (bool earlier : {false, true}) {
        SCOPED_TRACE(earlier);
        QTemporaryDir out;
        const QString pdf = out.filePath("cancelled.pdf");
        if (earlier) {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier");
        }
        // With this flag set the progress object asks for cancellation, which the run reports as
        // 1134.
        FakeProgress progress;
        progress.waitingCancel = true;
        EXPECT_EQ(PrintToPdf(file, pdf, &progress), 1134);
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // be noticed.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                  earlier ? QStringList{"cancelled.pdf"} : QStringList{});
        if (earlier) {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), "earlier");
            // A run that completes replaces it.
            EXPECT_EQ(PrintToPdf(file, pdf), 0);
            EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+4\\n")));
            // The finished PDF has to take over the old name without leaving a second file beside
            // it.
            EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{"cancelled.pdf"});
        }
    }
}

} // namespace
} // namespace marlinde
