/*
 * Paginates generated C text and the system's own headers, and checks the page numbers,
 * signatures, line totals and print marks that come out. Change detection works on pairs of page
 * number and signature: the pairs from one pagination serve as the stored ones for the next, and a
 * page whose pair differs is marked for printing. Display lines are read by seeking to a line and
 * then taking segments until an empty one comes.
 */
#include "ScanTestSupport.h"

#include "engine/PageNumber.h"
#include "engine/ZPageIterator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace marlinde {
namespace {

using test::MakeAttributes;
using test::ScanBench;

// Builds one line before the first topic, then two topics of a marker line and 100 declarations
// each. The hard break goes into Alpha only, in front of the declaration with that index: 85 puts
// it between Alpha84 and Alpha85, while -1 matches none and gives a source without a break.
std::string CSource(int hardBreakAfter) {
    std::string s = "int head;\n";
    for (const char* topic : {"Alpha", "Beta"}) {
        s += std::string("//* ") + topic + " */\n";
        for (int i = 0; i < 100; ++i) {
            if (topic[0] == 'A' && i == hardBreakAfter)
                s += "//*/\n";
            s += "int " + std::string(topic) + std::to_string(i) + ";\n";
        }
    }
    return s;
}

// Keyed by page number, so comparing two maps checks the numbering along with the signatures, and
// a page missing on either side shows as a difference.
std::map<int32_t, uint32_t> Signatures(const ZSourceFile& file) {
    std::map<int32_t, uint32_t> m;
    for (const Page* p = file.Pages().Pages().First(); p; p = p->next)
        m[p->number] = p->signature;
    return m;
}

TEST(ZSourceFilePagesTest, HardBreakMarksOnlyTheFollowingPagesOfItsTopic) {
    ScanBench bench;
    ExtensionAttributes attributes = MakeAttributes(2, 80);
    attributes.setLinesPerPage(20);
    ZSourceFile& file = bench.Paginate("m.c", CSource(-1), attributes);
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    EXPECT_EQ(file.PrintSelection(), kChangedPages); // never printed: every page
    EXPECT_EQ(file.PageIterator(kPagesToPrint)->Count(), file.Pages().Pages().Count());
    const auto before = Signatures(file);

    // The marker inside page 1.4 (the fifth page of Alpha); then mark the
    // pages against what was printed before.
    auto printed = std::make_shared<std::vector<PageEntry>>();
    for (auto [page, signature] : before)
        printed->push_back({page, signature});
    // Serves the saved entries as if they came from an earlier printing. A null argument starts at
    // the first entry; otherwise the iterator's own index moves on and the pointer's value is not
    // looked at. The lookup builds a new iterator per call, and all of them share one vector.
    class Stored : public ZPageEntryIterator {
    public:
        explicit Stored(std::shared_ptr<std::vector<PageEntry>> e) : e_(std::move(e)) {}
        const PageEntry* Next(const PageEntry* p) override {
            i_ = p ? i_ + 1 : 0;
            return i_ < e_->size() ? &(*e_)[i_] : nullptr;
        }
        std::size_t Count() const override { return e_->size(); }

    private:
        std::shared_ptr<std::vector<PageEntry>> e_;
        std::size_t i_ = 0;
    };
    ZSourceFile& edited = bench.Paginate("m.c", CSource(4 * 20 + 5), attributes);
    edited.SetStoredPagesLookup([printed] { return std::make_unique<Stored>(printed); });
    edited.MarkChangedPages();
    edited.SetPrintMode(true);
    std::string changed;
    for (const Page* p = edited.Pages().Pages().First(); p; p = p->next)
        if (p->needsPrinting())
            changed += FormatPageNumber(PageNumber::FromKey(p->number)) + " ";
    // Beta's pages follow the break in the file but keep their numbers and signatures, so they
    // stay out of the list.
    EXPECT_EQ(changed, "1.4 1.5 ");
    EXPECT_EQ(edited.FormatSelection(kPagesToPrint), "1.4-1.5 (2)");
    EXPECT_EQ(edited.FileState(),
              "This file is scheduled for printing; Marlinde has detected that 2 pages require "
              "printing.");
    EXPECT_EQ(edited.ApplySelection("1.4-1.5"), std::nullopt);
    edited.SetPrintMode(false);
    EXPECT_EQ(edited.PageIterator(kPagesToPrint)->Count(), 2u);
}

TEST(ZSourceFilePagesTest, CrLfAndLfSourcesGiveTheSamePages) {
    std::string lf = CSource(7), crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ScanBench a, b;
    ExtensionAttributes attributes = MakeAttributes(2, 80);
    attributes.setLinesPerPage(20);
    EXPECT_EQ(Signatures(a.Paginate("a.c", lf, attributes)),
              Signatures(b.Paginate("b.c", crlf, attributes)));
}

TEST(ZSourceFilePagesTest, SoftBreaksCountInTheApplicationTotal) {
    ScanBench bench;
    ExtensionAttributes attributes = MakeAttributes(2, 80);
    attributes.setLinesPerPage(60);
    std::string s;
    for (int i = 0; i < 130; ++i)
        s += "x" + std::to_string(i) + "\n";
    {
        ZSourceFile& file = bench.Paginate("p.c", s, attributes);
        // 130 lines at no more than 60 a page take three pages, hence two soft breaks.
        EXPECT_EQ(file.SoftPageBreaks(), 2);
        EXPECT_EQ(bench.context.softPageBreaks, 2);
        file.Paginate(); // status 0: paginates again
        // The file's earlier two must come off the total before the new two go on, or it would
        // read 4.
        EXPECT_EQ(bench.context.softPageBreaks, 2);
    }
    // The total lives in the context and outlasts the file, so destroying the file has to take its
    // breaks off again.
    bench.file.reset();
    EXPECT_EQ(bench.context.softPageBreaks, 0);
}

// Attributes from a damaged telltale record or profile: any width and page
// length still give pages whose every line can be shown.
TEST(ZSourceFilePagesTest, AnyWidthAndPageLengthLayOut) {
    const std::string source = "int a; /* c */\n\n\n//* T */\n" + std::string(300, 'x') +
                               "\n//! G */\n\tint b;\n//*/\nend\n";
    for (int value : {0, 1, 2, 3, 255}) {
        ScanBench bench;
        ExtensionAttributes attributes = MakeAttributes(2, value);
        attributes.setLinesPerPage(value);
        ZSourceFile& file = bench.Paginate("g.c", source, attributes);
        ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated) << value;
        std::string segment;
        for (uint32_t n = 0; n < file.TotalDisplayLines(); ++n) {
            ASSERT_EQ(file.SeekDisplayLine(n), n);
            std::size_t length = 0;
            for (file.NextDisplaySegment(segment); !segment.empty();
                 file.NextDisplaySegment(segment))
                length += segment.size();
            EXPECT_LE(length, 1024u) << value << " line " << n;
        }
        // At 255 lines a page the whole source would fit on one, so there the break markers bring
        // the count above one.
        EXPECT_GT(file.Pages().Pages().Count(), 1u) << value;
    }
}

// Every system header that paginates lays out: the pages' source lines add up
// to the file's, and nothing crashes (this also runs under the sanitizers).
// Every display line of a sample of them is reached and read back. The
// headers are shared out over a few tests so that they run side by side.
constexpr int kHeaderShards = 16;

class SystemHeadersTest : public testing::TestWithParam<int> {};

TEST_P(SystemHeadersTest, LayOut) {
    std::vector<std::string> headers;
    std::error_code ec;
    // The increment resets ec, so an error from is_regular_file does not end the walk, while a
    // failed step does.
    for (auto it = std::filesystem::recursive_directory_iterator(
             "/usr/include", std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".h")
            headers.push_back(it->path().string());
    }
    if (headers.empty())
        GTEST_SKIP() << "no system headers";
    // Directory order is unspecified and each shard lists the tree for itself. Sorting gives them
    // the same list, so that stepping by 16 from the shard number puts each header in exactly one
    // shard.
    std::sort(headers.begin(), headers.end());
    ExtensionAttributes attributes = MakeAttributes(2, 80);
    attributes.setLinesPerPage(60);
    ScriptedPrompts prompts;
    PaginationContext context;
    context.prompts = &prompts;
    std::size_t laidOut = 0;
    std::string segment;
    for (std::size_t i = static_cast<std::size_t>(GetParam()); i < headers.size();
         i += kHeaderShards) {
        const std::filesystem::path path(headers[i]);
        ZSourceFile file(context, path.parent_path().string(), path.filename().string(),
                         attributes);
        file.Paginate();
        if (!file.PaginationStatus().Paginated())
            continue;
        ++laidOut;
        uint32_t sourceLines = 0, fileLines = 0, displayLines = 0;
        for (const Page* p = file.Pages().Pages().First(); p; p = p->next) {
            sourceLines += p->sourceLines;
            // A page takes one display line more than its own count, so 59 lines occupy 60.
            displayLines += p->lines + 1;
        }
        // A source line may be split over several records; those that continue it add nothing, so
        // three records for one line count as 1.
        for (int r = 0; r < file.RecordCount(); ++r)
            fileLines += file.Record(r)->ContinuesSplitLine() ? 0 : 1;
        ASSERT_EQ(sourceLines, fileLines) << headers[i];
        ASSERT_EQ(displayLines, file.TotalDisplayLines()) << headers[i];
        // Keeps every sixteenth header of the shard: shard 3 lays out 3, 19, 35 and so on but
        // reads back only 3, 259, 515 and onwards.
        if (i % (16 * kHeaderShards) != static_cast<std::size_t>(GetParam()))
            continue;
        const uint32_t total = file.TotalDisplayLines();
        for (uint32_t n = 0; n < total; ++n) {
            ASSERT_EQ(file.SeekDisplayLine(n), n) << headers[i];
            for (file.NextDisplaySegment(segment); !segment.empty();
                 file.NextDisplaySegment(segment)) {
            }
            file.SourceLineNumber(n);
        }
        EXPECT_EQ(file.LastDisplayLine(), total - 1) << headers[i];
    }
    EXPECT_GT(laidOut, 0u);
}

INSTANTIATE_TEST_SUITE_P(Shards, SystemHeadersTest, testing::Range(0, kHeaderShards));

} // namespace
} // namespace marlinde
