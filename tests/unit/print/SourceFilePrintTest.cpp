#include "engine/ScanTestSupport.h"

#include "print/HouseFonts.h"
#include "print/PrintProgress.h"
#include "print/PrintText.h"
#include "print/RecordingPrintDevice.h"
#include "print/SourceFilePrintSource.h"
#include "print/ZPrintJob.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace marlinde {
namespace {

using test::MakeAttributes;
using test::TempDirectory;

// Opened as binary so that line ends arrive as stored. A missing file gives an empty string rather
// than an error.
std::string Fixture() {
    std::ifstream in(std::string(MARLINDE_FIXTURES) + "/print/sample.c", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Prints every page of a paginated file on a 1200 x 1600 recording printer
// whose fonts measure 10 x 24; gives the texts of each page by row.
struct Printed {
    PrintOutcome result = MessageId::ReasonUnknown; // until printed
    std::map<int, std::vector<RecordingPrintDevice::DrawnText>> pages;
};

// `progress` and `prepare` (given the device before the print starts) stand
// for the window that follows the print.
Printed PrintAll(ZSourceFile& file, PrintProgress* progress = nullptr,
                 const std::function<void(RecordingPrintDevice&)>& prepare = {}) {
    RecordingPrinterSource printer;
    printer.make = [&prepare] {
        auto d = std::make_unique<RecordingPrintDevice>(1200, 1600, 600);
        d->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 2}; };
        if (prepare)
            prepare(*d);
        return d;
    };
    PrintSetup setup;
    setup.printer = &printer;
    setup.fonts = DefaultPrintingFonts();
    setup.progress = progress;
    SourceFilePrintSource source(file);
    auto job = BeginPrintJob(setup, 1, static_cast<unsigned>(source.PagesToPrint().size()));
    Printed printed;
    printed.result = PrintFile(job, source);
    for (const auto& t : printer.made.at(0)->texts)
        printed.pages[t.page].push_back(t);
    return printed;
}

// The texts of a page at each text row, segments joined.
std::vector<std::string> Rows(const std::vector<RecordingPrintDevice::DrawnText>& texts) {
    // Rebuilds lines from positions. The map sorts by y, and the limits drop the header at 0 and
    // the footer at 1600 - 24 = 1576. Text starts at x = 200, (1200 - 80 * 10) / 2, and a column
    // is 10 pixels, so a first piece at x = 240 is padded with four spaces. Pieces must come left
    // to right, without overlap and with one byte per column, or the unsigned padding would wrap.
    std::map<int, std::string> byY;
    for (const auto& t : texts)
        if (t.y > 0 && t.y < 1576)
            byY[t.y] +=
                std::string(static_cast<std::size_t>((t.x - 200) / 10) - byY[t.y].size(), ' ') +
                t.text;
    std::vector<std::string> rows;
    for (const auto& [y, text] : byY)
        rows.push_back(text);
    return rows;
}

DeviceFont Font(FontId id) {
    return CreateScaledFont(DefaultFont(id), 600);
}

std::map<std::string, DeviceFont> FontsOf(const Printed& printed) {
    // emplace keeps the first entry, so a text printed several times reports the font of its first
    // appearance.
    std::map<std::string, DeviceFont> fontOf;
    for (const auto& [page, texts] : printed.pages)
        for (const auto& t : texts)
            fontOf.emplace(t.text, t.font);
    return fontOf;
}

TEST(SourceFilePrint, PrintsEveryLineRereadWithItsFonts) {
    TempDirectory dir;
    dir.Write("sample.c", Fixture());
    PaginationContext context;
    ExtensionAttributes attributes = MakeAttributes(2);
    attributes.setLinesPerPage(30);
    ZSourceFile file(context, dir.path(), "sample.c", attributes);
    file.Paginate();
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);

    const Printed printed = PrintAll(file);
    ASSERT_EQ(printed.result, PrintResult::Printed);
    ASSERT_EQ(printed.pages.size(), 2u);

    // Headers: the display name on the first page, then the first source line.
    const auto& first = printed.pages.at(1);
    EXPECT_EQ(first[0].text, "Test file");
    EXPECT_EQ(first[0].y, 0);
    EXPECT_EQ(first[1].text, UpperCase(dir.path())); // the first page's title
    const auto& second = printed.pages.at(2);
    EXPECT_EQ(second[0].text.size(), 5u);
    EXPECT_EQ(second[0].text, "00031");
    EXPECT_EQ(second.back().text, "SAMPLE.C");

    // Every line of the source, in order, at its column.
    std::vector<std::string> want;
    std::string all = Fixture();
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\n', at);
        want.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> got = Rows(first);
    const auto more = Rows(second);
    got.insert(got.end(), more.begin(), more.end());
    std::vector<std::string> wantShown;
    for (const auto& line : want)
        if (line.find_first_not_of(' ') != std::string::npos)
            wantShown.push_back(line);
    EXPECT_EQ(got, wantShown);

    // Comments are set in the Comment font, code in the Text font.
    const auto fontOf = FontsOf(printed);
    EXPECT_EQ(fontOf.at("/* sample.c: a small program to print */"), Font(FontId::Comment));
    EXPECT_EQ(fontOf.at("/* one counter per length */"), Font(FontId::Comment));
    EXPECT_EQ(fontOf.at("static int counts[LIMIT]; "), Font(FontId::Text));
}

TEST(SourceFilePrint, ContentsPageCarriesTheDisplayName) {
    TempDirectory dir;
    std::string source = "int head;\n//* Alpha */\n";
    for (int i = 0; i < 4; ++i)
        source += "int a" + std::to_string(i) + ";\n";
    source += "void Alpha(void)\n";
    source += "//* Beta */\nint b;\n";
    dir.Write("m.c", source);
    PaginationContext context;
    ZSourceFile file(context, dir.path(), "m.c", MakeAttributes(2));
    file.Paginate();
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    const Printed printed = PrintAll(file);
    ASSERT_EQ(printed.result, PrintResult::Printed);
    ASSERT_EQ(printed.pages.size(), 3u); // contents (page 0), Alpha, Beta
    EXPECT_EQ(printed.pages.at(1)[0].text, "Test file");
    EXPECT_EQ(printed.pages.at(2)[0].text, "00002"); // Alpha's marker line
    EXPECT_EQ(printed.pages.at(2)[1].text, "Alpha");
    EXPECT_EQ(printed.pages.at(3)[0].text, "00008");
    EXPECT_EQ(printed.pages.at(3)[1].text, "Beta");
    // A line naming its topic is highlighted: the Bold font.
    EXPECT_EQ(FontsOf(printed).at("void Alpha(void)"), Font(FontId::Bold));
}

// Whether another process could take the directory to rewrite a file in it.
bool DirectoryFree(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// A window open on another file repaints while the print's progress shows
// and while pages spool (the event loop runs there): its display reads meet
// the reader busy, the print keeps its read lock on the source's directory
// from its first line to its last page, and the pages come out as printed
// without the window. Afterwards the window reads its file again.
TEST(SourceFilePrint, AWindowRepaintingDuringThePrintLeavesItsReaderAlone) {
    TempDirectory printedDir;
    TempDirectory shownDir;
    printedDir.Write("sample.c", Fixture());
    shownDir.Write("shown.c", "int shown;\n/* a comment */\nint more;\n");
    PaginationContext context;
    ExtensionAttributes attributes = MakeAttributes(2);
    attributes.setLinesPerPage(30);
    ZSourceFile file(context, printedDir.path(), "sample.c", attributes);
    ZSourceFile shown(context, shownDir.path(), "shown.c", MakeAttributes(2));
    file.Paginate();
    shown.Paginate();
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    ASSERT_EQ(shown.PaginationStatus(), PaginationResult::Paginated);
    auto ShownText = [&shown] {
        std::vector<std::string> text;
        DisplayLine line;
        for (std::uint32_t n = 0; n < shown.TotalDisplayLines(); ++n) {
            EXPECT_EQ(shown.ReadDisplayLine(n, line), n);
            std::string joined;
            for (const std::string& segment : line.segments)
                joined += segment;
            text.push_back(joined);
        }
        return text;
    };
    const std::vector<std::string> shownBefore = ShownText();
    const Printed alone = PrintAll(file);
    ASSERT_EQ(alone.result, PrintResult::Printed);
    ASSERT_EQ(alone.pages.size(), 2u);

    struct Repainting : PrintProgress {
        ZSourceFile* shown = nullptr;
        std::vector<int> opened;         // what each repaint's text open gave
        std::vector<std::uint32_t> read; // what its line reads gave
        bool pending = false;
        void Repaint() {
            opened.push_back(shown->LoadDisplayText());
            DisplayLine line;
            for (std::uint32_t n = 0; n < shown->TotalDisplayLines(); ++n)
                read.push_back(shown->ReadDisplayLine(n, line));
        }
        void Open() override {}
        void Show(std::string_view, std::string_view) override { Repaint(); }
        void Close() override {}
        bool Cancelled() const override { return false; }
        bool DispatchWaitingEvent() override {
            pending = !pending; // one event waits at each check
            if (pending)
                Repaint();
            return pending;
        }
    } progress;
    progress.shown = &shown;
    std::vector<bool> freeAtPageEnds;
    const Printed printed = PrintAll(file, &progress, [&](RecordingPrintDevice& device) {
        device.onEndPage = [&](int) { freeAtPageEnds.push_back(DirectoryFree(printedDir.path())); };
        device.afterEndPage = [&](int) {
            freeAtPageEnds.push_back(DirectoryFree(printedDir.path()));
        };
    });
    ASSERT_EQ(printed.result, PrintResult::Printed);
    EXPECT_EQ(freeAtPageEnds, std::vector<bool>(4, false));
    ASSERT_EQ(printed.pages.size(), 2u);
    for (int page : {1, 2})
        EXPECT_EQ(Rows(printed.pages.at(page)), Rows(alone.pages.at(page))) << "page " << page;

    ASSERT_EQ(progress.opened.size(), 4u); // each page's progress line and spooling
    EXPECT_EQ(progress.opened, std::vector<int>(4, ZSourceFile::kTextBusy));
    EXPECT_EQ(progress.read,
              std::vector<std::uint32_t>(progress.read.size(), ZSourceFile::kDisplayBusy));
    EXPECT_EQ(shown.LoadDisplayText(), 0);
    EXPECT_EQ(ShownText(), shownBefore);
}

} // namespace
} // namespace marlinde
