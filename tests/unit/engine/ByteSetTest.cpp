// A run of plain bytes is found sixteen bytes at a time; wherever a stop
// falls (either side of a 16-byte step, the second byte of a pair in the next
// step) and wherever the room ends, the run must be what one byte at a time gives.

#include "engine/ByteSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace marlinde;

namespace {

struct Rules {
    std::string singles; // stop always
    char pairFirst = 0;  // stops when followed by one of pairNext
    std::string pairNext;
};

ByteSet Make(const Rules& rules) {
    ByteSet set;
    for (char c : rules.singles)
        set.Add(static_cast<unsigned char>(c));
    if (rules.pairFirst != 0)
        set.AddPair(static_cast<unsigned char>(rules.pairFirst),
                    static_cast<unsigned char>(rules.pairNext[0]),
                    static_cast<unsigned char>(rules.pairNext[1]));
    return set;
}

// The rules read byte by byte, apart from the set's own code.
int Expected(const Rules& rules, const char* p, int room, bool& visible) {
    int n = 0;
    for (; n < room; ++n) {
        auto c = static_cast<unsigned char>(p[n]);
        bool stop = c < 32 || c >= 128 ||
                    rules.singles.find(static_cast<char>(c)) != std::string::npos ||
                    (rules.pairFirst != 0 && c == static_cast<unsigned char>(rules.pairFirst) &&
                     rules.pairNext.find(p[n + 1]) != std::string::npos);
        if (stop)
            break;
        visible |= c != ' ';
    }
    return n;
}

} // namespace

TEST(ByteSet, RunStopsWhereOneByteAtATimeWould) {
    const std::vector<Rules> sets = {
        {"", 0, ""},       // comments: only the control bytes
        {"\"", '/', "/*"}, // C code: quotes, and "/" only as an opener
        {"", '*', "//"},   // C block comment: "*" only as the closer
        {"\"", 0, ""},     // a string
        {"\";rR", 0, ""},  // more bytes than two of its own
    };
    // What is put at each position: every byte some set stops at, the first
    // byte of a pair alone, and pairs.
    const std::vector<std::string> inserts = {"\"", "/", "//", "/*", "*",  "*/",   "*x",   ";",
                                              "r",  "R", "\t", "\n", "\r", "\x80", "\x1f", "\x7f"};
    for (std::size_t si = 0; si < sets.size(); ++si) {
        const ByteSet set = Make(sets[si]);
        for (const std::string& insert : inserts) {
            for (int at = 0; at < 35; ++at) {
                for (char filler : {'x', ' '}) {
                    // NUL-ended, with room for the reads past the end.
                    std::string text(40, filler);
                    text.replace(static_cast<std::size_t>(at), insert.size(), insert);
                    text.resize(40);
                    text += std::string(32, '\0');
                    for (int room : {40, at, at + 1}) {
                        if (room <= 0)
                            continue;
                        char out[64 + 16] = {};
                        bool visible = false;
                        bool expectedVisible = false;
                        const int n = set.Run(text.data(), room, out, visible);
                        const int expected = Expected(sets[si], text.data(), room, expectedVisible);
                        ASSERT_EQ(n, expected)
                            << "set " << si << ", insert " << insert << " at " << at << ", room "
                            << room << ", filler '" << filler << "'";
                        EXPECT_EQ(visible, expectedVisible) << "set " << si << ", at " << at;
                        EXPECT_EQ(std::memcmp(out, text.data(), static_cast<std::size_t>(n)), 0);
                    }
                }
            }
        }
    }
}
