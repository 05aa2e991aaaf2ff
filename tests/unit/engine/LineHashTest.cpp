#include "engine/LineHash.h"

#include "engine/PearsonTable.h"

#include <gtest/gtest.h>

#include <string>

using namespace marlinde;

namespace {

LineHash Hash(std::string_view text, bool a = false, bool b = false) {
    LineHashIndex k;
    return HashLine(k, text, a, b);
}

} // namespace

// Stored in line records and mixed into stored signatures: must never change.
TEST(LineHash, IsPinned) {
    EXPECT_EQ(Hash("int main(void)"), (LineHash{{0xbd, 0x32}}));
}

// The characters are taken from the last to the first, alternating between
// the two bytes, and the final step goes to the byte the index ends on.
TEST(LineHash, WalksTheTextBackwards) {
    const PearsonTable& t = PearsonTable::Get();
    const LineHash ab = Hash("ab");
    EXPECT_EQ(ab.bytes[0], t[t['b']]);
    EXPECT_EQ(ab.bytes[1], t['a']);
    const LineHash abc = Hash("abc");
    EXPECT_EQ(abc.bytes[0], t['a' ^ t['c']]);
    EXPECT_EQ(abc.bytes[1], t[t['b']]);
}

// The hash takes several bytes per step; every length, so every way the
// last bytes are left over, gives what one byte at a time gives.
TEST(LineHash, EveryLengthMatchesTheChainsByteByByte) {
    const PearsonTable& t = PearsonTable::Get();
    const std::string text = "\xe9x = compute(y_1, \"z\") * 7; /* high: \xff\x80 */";
    for (std::size_t n = 1; n <= text.size(); ++n) {
        if (static_cast<unsigned char>(text[n - 1]) <= 0x20)
            continue; // trailing blanks do not count (below)
        std::uint8_t h[2] = {0, 0};
        for (std::size_t i = n; i > 0; --i)
            h[(n - i) & 1] = t[static_cast<std::uint8_t>(h[(n - i) & 1] ^ text[i - 1])];
        for (int flags = 0; flags < 4; ++flags) {
            std::uint8_t e[2] = {h[0], h[1]};
            for (int f = 1; f <= 2; ++f)
                if (flags & f)
                    for (std::uint8_t& byte : e)
                        byte = t[static_cast<std::uint8_t>(byte ^ f)];
            e[n & 1] = t[e[n & 1]];
            EXPECT_EQ(Hash(text.substr(0, n), flags & 1, flags & 2), (LineHash{{e[0], e[1]}}))
                << "length " << n << ", flags " << flags;
        }
    }
}

TEST(LineHash, TrailingBlanksTabsAndLineEndsDoNotCount) {
    const LineHash plain = Hash("    x = y + 1;");
    for (const char* tail : {" ", "   ", "\t", " \t \t", "\r\n", "\n", " \r\n", "\f\x01"})
        EXPECT_EQ(Hash(std::string("    x = y + 1;") + tail), plain) << "tail " << tail;
    // Leading white space and inner bytes above 0x7f do count.
    EXPECT_NE(Hash("x = y + 1;"), plain);
    EXPECT_NE(Hash("caf\xc3\xa9"), Hash("caf"));
}

TEST(LineHash, FlagsChangeTheHash) {
    const std::string text = "// a comment";
    const LineHash none = Hash(text);
    const LineHash a = Hash(text, true, false);
    const LineHash b = Hash(text, false, true);
    const LineHash ab = Hash(text, true, true);
    EXPECT_NE(none, a);
    EXPECT_NE(none, b);
    EXPECT_NE(a, b);
    EXPECT_NE(ab, a);
    EXPECT_NE(ab, b);
}

// A text with nothing above 0x20 finishes on the index the previous hash left:
// 0 after an even number of characters, 1 after an odd one.
TEST(LineHash, EmptyTextUsesTheRunningIndex) {
    const PearsonTable& t = PearsonTable::Get();
    LineHashIndex k;
    EXPECT_EQ(HashLine(k, " \t", false, false), (LineHash{{t[0], 0}})); // start-up: index 0
    HashLine(k, "abc", false, false);
    EXPECT_EQ(k.Value(), 1);
    EXPECT_EQ(HashLine(k, "", false, false), (LineHash{{0, t[0]}}));
    EXPECT_EQ(k.Value(), 1);
    HashLine(k, "ab", false, false);
    EXPECT_EQ(HashLine(k, "  ", false, false), (LineHash{{t[0], 0}}));
    // A non-empty text does not depend on what came before.
    HashLine(k, "abc", false, false);
    EXPECT_EQ(HashLine(k, "ab", false, false), Hash("ab"));
    k.Reset();
    EXPECT_EQ(k.Value(), 0);
}

TEST(LineHash, TitleHash) {
    LineHashIndex k;
    HashLine(k, "abc", false, false);
    // A break without a title has no hash and leaves the index alone.
    EXPECT_EQ(HashTitle(k, ""), LineHash{});
    EXPECT_EQ(k.Value(), 1);
    EXPECT_EQ(HashTitle(k, "Parsing"), Hash("Parsing"));
}
