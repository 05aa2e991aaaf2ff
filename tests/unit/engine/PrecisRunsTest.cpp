/*
 * Checks that runs of at least five printable bytes come out, each after a tab, whether the input
 * arrives whole or in chunks.
 */
#include "engine/PrecisRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marlinde {
namespace {

std::string Precis(const std::vector<std::string>& chunks) {
    PrecisRuns runs;
    std::string out;
    for (const std::string& c : chunks)
        runs.feed(reinterpret_cast<const unsigned char*>(c.data()), c.size(), out);
    return out;
}

TEST(PrecisRuns, KeepsRunsOfFiveOrMore) {
    using namespace std::string_literals;
    // Space and 0x7f count towards a run, while tab, newline and 0x80 end it: "tab" (3) and "here"
    // (4) are dropped, " euro" (5) is kept.
    struct Case {
        std::string in, out;
    } cases[] = {
        {"abcd\0efgh\x01ijkl"s, ""},
        {"abcde"s, "\tabcde"},
        {"\0\0Hello, world\0\x7f\x7f\x7f\x7f\x7f\x80xyz"s, "\tHello, world\t\x7f\x7f\x7f\x7f\x7f"},
        {"tab\there\nnext line"s, "\tnext line"},
        {"\xe2\x82\xac euro"s, "\t euro"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Precis({c.in}), c.out) << c.in;
}

TEST(PrecisRuns, RunsStraddleChunks) {
    EXPECT_EQ(Precis({"ab", "cd", "e", "f\x01gh"}), "\tabcdef");
    // The lone 0x01 chunk splits eight letters into two runs of four.
    EXPECT_EQ(Precis({"abcd", "\x01", "efgh"}), "");
}

} // namespace
} // namespace marlinde
