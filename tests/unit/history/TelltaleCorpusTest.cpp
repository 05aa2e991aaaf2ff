// Writes the fuzz target's seed corpus: real telltale files as the program
// writes them, and cut copies of them. Run once with MARLINDE_TELLTALE_CORPUS
// set to the corpus directory; skipped otherwise.
#include "TelltaleTestSupport.h"

#include <gtest/gtest.h>

namespace marlinde {
namespace {

using namespace marlinde::testing;

TEST(TelltaleCorpus, WriteSeeds) {
    const char* out = std::getenv("MARLINDE_TELLTALE_CORPUS");
    if (!out)
        GTEST_SKIP() << "set MARLINDE_TELLTALE_CORPUS to write the seed corpus";
    TempDir dir;
    for (const char* n : {"main.c", "README", "Makefile.am", "big.txt", "util.pas"})
        Touch(dir / n);
    History h(dir.path());
    auto save = [&](const std::string& name) {
        const auto bytes = ReadBytes(dir / "marlinde.tta");
        WriteBytes(std::string(out) + "/" + name, bytes);
        return bytes;
    };
    ASSERT_EQ(h.telltale.Write(), 0);
    save("empty");

    // Pages with decimal parts (12.1) and a file printed only in part.
    std::vector<PageEntry> main{{1 << 16, 11}, {2 << 16, 12}, {(2 << 16) + 1, 13}, {10 << 16, 14}};
    h.Print("main.c", main, main);
    h.Print("README", Pages({1, 2}), Pages({2}));
    h.Print("util.pas", Pages({1, 2, 3}), Pages({1, 2, 3}));
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto few = save("few_records");
    WriteBytes(std::string(out) + "/few_records_cut", {few.begin(), few.begin() + few.size() / 2});

    std::vector<PageEntry> big;
    for (int i = 1; i <= 4091; ++i)
        big.push_back(PageEntry{i << 16, static_cast<uint32_t>(i * 2654435761u)});
    h.Print("big.txt", big, big);
    h.Print("Makefile.am", Pages({1}), Pages({1}));
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto blocks = save("two_blocks");
    WriteBytes(std::string(out) + "/two_blocks_cut",
               {blocks.begin(), blocks.begin() + static_cast<long>(blocks.size()) - 100});
}

} // namespace
} // namespace marlinde
