#include "../unit/print/FakePrintSource.h"

#include "platform/QtPrintDevice.h"
#include "platform/QtPrinterSource.h"
#include "print/HouseFonts.h"
#include "print/PrintText.h"
#include "print/ZPrintJob.h"

#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace marlinde {
namespace {

using printtest::FakeLine;
using printtest::FakePage;
using printtest::FakePrintSource;
using printtest::FakeProgress;

void EnsureApp() {
    static int argc = 1;
    static char name[] = "marlinde_gui_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: it must outlive every test's fonts.
    if (QGuiApplication::instance() == nullptr)
        new QGuiApplication(argc, argv);
}

std::vector<std::string> FixtureLines() {
    std::ifstream in(std::string(MARLINDE_FIXTURES) + "/print/sample.c");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The fixture in two pages of 27 lines, with comments and function headings
// told apart the way a C scanner would.
FakePrintSource FixtureSource() {
    FakePrintSource file;
    file.name = "sample.c";
    file.displayName = ".C file";
    file.time = 1700000000;
    file.linesPerPage = 30;
    const auto lines = FixtureLines();
    bool inBlock = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % 27 == 0) {
            FakePage page{static_cast<std::uint32_t>(i / 27 + 1) << 16,
                          i == 0 ? "/src" : "Printing",
                          0,
                          {},
                          true};
            file.pages.push_back(page);
        }
        const std::string& text = lines[i];
        const unsigned number = static_cast<unsigned>(i + 1);
        const auto first = text.find_first_not_of(' ');
        FakeLine line{kDrawNormal, {text}, number};
        if (first == std::string::npos) {
            line = FakeLine{kDrawBlank, {}, number};
        } else if (inBlock || text.compare(first, 2, "/*") == 0 ||
                   text.compare(first, 2, "//") == 0) {
            line.kind = kDrawComment;
            inBlock = (inBlock || text.compare(first, 2, "/*") == 0) &&
                      text.find("*/") == std::string::npos;
        } else if (const auto c = std::min(text.find("/*"), text.find("//"));
                   c != std::string::npos) {
            line.segments = {text.substr(0, c), text.substr(c)};
        } else if (first == 0 && text.back() == ')' && text.find('(') != std::string::npos) {
            line.kind = kDrawHighlighted;
        }
        file.pages.back().lines.push_back(line);
    }
    return file;
}

QString RunTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PrintToPdf(FakePrintSource& file, const QString& pdf, PrintProgress* progress = nullptr) {
    QtPrinterSource printer;
    printer.SetPdfOutput(pdf);
    PrintSetup setup;
    setup.printer = &printer;
    setup.fonts = DefaultPrintingFonts();
    setup.progress = progress;
    auto job = BeginPrintJob(setup, 1, static_cast<unsigned>(file.PagesToPrint().size()));
    return PrintFile(job, file);
}

struct Word {
    double x, y;
    QString text;
};

// Word boxes of one page, in reading order.
std::vector<Word> Words(const QString& pdf, int page) {
    const QString html = RunTool(
        "pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back(Word{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
    }
    return words;
}

TEST(QtPrintDevice, StoredFacesResolveToMetricCompatibleFonts) {
    EnsureApp();
    EXPECT_EQ(QFontInfo(QtPrintDevice::MakeFont({"Courier New", -83, 400, false})).family(),
              "Liberation Mono");
    EXPECT_EQ(QFontInfo(QtPrintDevice::MakeFont({"Arial", -58, 400, false})).family(),
              "Liberation Sans");
    const QFont bold = QtPrintDevice::MakeFont({"Courier New", -83, 700, true});
    EXPECT_TRUE(QFontInfo(bold).bold());
    EXPECT_TRUE(QFontInfo(bold).italic());
    // A height of 0 from an odd profile still makes a usable font.
    EXPECT_GT(QtPrintDevice::MakeFont({"Arial", 0, 0, false}).pixelSize(), 0);
}

TEST(QtPrintDevice, PrintsTheFixtureToPdf) {
    EnsureApp();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sample.pdf");
    FakePrintSource file = FixtureSource();
    ASSERT_EQ(PrintToPdf(file, pdf), 0);

    EXPECT_TRUE(RunTool("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+2\\n")));

    const auto lines = FixtureLines();
    const QString date = QString::fromStdString(FormatFileDate(file.time));
    const char* leftParts[] = {".C file", "00028"};
    const char* titles[] = {"/src", "Printing"};
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const QStringList text = RunTool("pdftotext", {"-layout", "-f", QString::number(page), "-l",
                                                       QString::number(page), pdf, "-"})
                                     .split('\n');
        // Every non-blank line of the page, in order, header first and footer last.
        QStringList expected;
        expected << QString(leftParts[page - 1]) + ".*" + titles[page - 1];
        for (std::size_t i = (page - 1) * 27; i < std::min<std::size_t>(page * 27, lines.size());
             ++i)
            if (lines[i].find_first_not_of(' ') != std::string::npos)
                expected << QRegularExpression::escape(QString::fromStdString(lines[i]).trimmed());
        expected << QRegularExpression::escape(date.left(9)) + ".*" +
                        QRegularExpression::escape(date.right(5)) + "\\s+" + QString::number(page) +
                        "\\s+SAMPLE\\.C";
        int at = 0;
        for (const QString& want : expected) {
            const QRegularExpression re(want);
            while (at < text.size() && !re.match(text[at]).hasMatch())
                ++at;
            ASSERT_LT(at, text.size()) << "missing or out of order: " << want.toStdString();
            ++at;
        }
    }

    // On the grid: line 7's comment starts in column 26, whatever its font;
    // text rows are evenly spaced.
    const auto words = Words(pdf, 1);
    double staticX = -1, intX = -1, commentX = -1, y7 = -1;
    for (const Word& w : words) {
        if (w.text == "counts[LIMIT];") {
            y7 = w.y;
            break;
        }
    }
    ASSERT_GT(y7, 0);
    for (const Word& w : words) {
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
    const double column = (intX - staticX) / 7;
    EXPECT_NEAR((commentX - staticX) / 26, column, 0.05);

    double includeY[2] = {-1, -1};
    int found = 0;
    for (const Word& w : words)
        if (w.text == "#include" && found < 2)
            includeY[found++] = w.y;
    ASSERT_EQ(found, 2);
    const double step = includeY[1] - includeY[0]; // rows 2 and 3
    double mainY = -1;
    for (const Word& w : words)
        if (w.text == "count_words(FILE")
            mainY = w.y; // row 10
    EXPECT_NEAR(mainY - includeY[0], 8 * step, 0.5);

    // Comments in the italic face, function headings in the bold one.
    const QString fonts = RunTool("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains("LiberationMono-Italic")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationMono-Bold")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
}

TEST(QtPrintDevice, FailuresLeaveNoDocument) {
    EnsureApp();
    QTemporaryDir dir;
    FakePrintSource file = FixtureSource();
    // A file that cannot be created fails the document's start.
    EXPECT_EQ(PrintToPdf(file, dir.filePath("missing/sample.pdf")), 1135);

    // Cancel while the first page spools: the partial PDF is removed.
    FakeProgress progress;
    progress.waitingCancel = true;
    const QString pdf = dir.filePath("cancelled.pdf");
    EXPECT_EQ(PrintToPdf(file, pdf, &progress), 1134);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace marlinde
