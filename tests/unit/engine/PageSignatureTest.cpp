/*
 * Checks how a page's signature is built: HashLine reduces each line to two bytes,
 * MixIntoSignature works them into a four-byte accumulator together with the line's position, and
 * FinalSignature returns the sum as one number and zeroes the accumulator for the next page.
 */
#include "engine/PageSignature.h"

#include <gtest/gtest.h>

#include <set>

using namespace marlinde;

TEST(PageSignature, IsPinned) {
    LineHashIndex k;
    SignatureAccumulator acc;
    MixIntoSignature(acc, HashLine(k, "int main(void)", false, false), 0);
    MixIntoSignature(acc, HashLine(k, "{", true, false), 1);
    // A literal value catches changes in hashing or mixing that would pass unnoticed where
    // signatures are only compared with each other.
    EXPECT_EQ(FinalSignature(acc), 0xf066f618u);
}

TEST(PageSignature, FinalIsLittleEndianAndClears) {
    SignatureAccumulator acc;
    acc.bytes = {0x01, 0x23, 0x45, 0x67};
    // The first byte is the lowest, so 01 23 45 67 reads as 0x67452301.
    EXPECT_EQ(FinalSignature(acc), 0x67452301u);
    EXPECT_EQ(acc.bytes, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(FinalSignature(acc), 0u);
}

// A line's hash reaches only the two bytes of the pair chosen by its
// position mod 6; the other two see the position alone.
TEST(PageSignature, PositionChoosesThePair) {
    const std::set<int> pairs[6] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    // Covers all six remainders, then wraps (6 and 11) and crosses the one-byte limit between 255
    // and 256.
    for (std::uint32_t p : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 11u, 255u, 256u, 1000u}) {
        SignatureAccumulator x;
        SignatureAccumulator y;
        // Both hash bytes differ between `x` and `y` while the position is the same, so the
        // accumulator bytes that differ are those the hash reached.
        MixIntoSignature(x, LineHash{{0x11, 0x22}}, p);
        MixIntoSignature(y, LineHash{{0x33, 0x44}}, p);
        std::set<int> differing;
        for (int i = 0; i < 4; ++i) {
            if (x.bytes[i] != y.bytes[i])
                differing.insert(i);
        }
        EXPECT_EQ(differing, pairs[p % 6]) << "position " << p;
    }
}

TEST(PageSignature, DependsOnPositionAndContentNotOnHistory) {
    auto page = [](std::initializer_list<std::pair<const char*, std::uint32_t>> lines) {
        LineHashIndex k;
        SignatureAccumulator acc;
        for (const auto& [text, position] : lines)
            MixIntoSignature(acc, HashLine(k, text, false, false), position);
        return FinalSignature(acc);
    };
    const PageSignature base = page({{"Title", 0}, {"a = 1;", 1}, {"b = 2;", 3}});
    // Trailing blanks and line ends do not count, but moving "b = 2;" from position 3 to 2 does.
    EXPECT_EQ(page({{"Title", 0}, {"a = 1;  ", 1}, {"b = 2;\r\n", 3}}), base);
    EXPECT_NE(page({{"Title", 0}, {"a = 1;", 1}, {"b = 2;", 2}}), base);
    EXPECT_NE(page({{"Title", 0}, {"b = 2;", 1}, {"a = 1;", 3}}), base);
    EXPECT_NE(page({{"Other", 0}, {"a = 1;", 1}, {"b = 2;", 3}}), base);
    // One accumulator serves page after page: each starts from zero.
    SignatureAccumulator acc;
    // The index is shared too, so "junk" must leave no trace there either.
    LineHashIndex k;
    MixIntoSignature(acc, HashLine(k, "junk", false, false), 7);
    // Called only for its clearing; the value is not needed.
    FinalSignature(acc);
    MixIntoSignature(acc, HashLine(k, "Title", false, false), 0);
    MixIntoSignature(acc, HashLine(k, "a = 1;", false, false), 1);
    MixIntoSignature(acc, HashLine(k, "b = 2;", false, false), 3);
    EXPECT_EQ(FinalSignature(acc), base);
}
