/*
 * Pins the 256-byte table: one test compares a hash and five entries with fixed values, the other
 * checks that the table is a permutation and that its seed rebuilds it.
 */
#include "engine/PearsonTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

using marlinde::PearsonTable;

namespace {

std::uint32_t Fnv1a(const std::array<std::uint8_t, 256>& bytes) {
    std::uint32_t h = 2166136261u;
    for (std::uint8_t b : bytes) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

} // namespace

// Stored signatures depend on every byte of the table: these values must
// never change.
TEST(PearsonTable, IsPinned) {
    const auto& t = PearsonTable::Get().Bytes();
    EXPECT_EQ(Fnv1a(t), 0xa1a050d1u);
    EXPECT_EQ(t[0], 53);
    EXPECT_EQ(t[1], 192);
    EXPECT_EQ(t[2], 141);
    EXPECT_EQ(t[3], 35);
    EXPECT_EQ(t[255], 189);
}

TEST(PearsonTable, IsAPermutationBuiltFromTheSeed) {
    const auto& t = PearsonTable::Get().Bytes();
    // Sorting a copy leaves t in table order for the Build comparisons; sorted[i] == i for all 256
    // positions rules out duplicates and gaps.
    auto sorted = t;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(sorted[i], i);
    EXPECT_EQ(t, PearsonTable::Build(PearsonTable::kSeed));
    EXPECT_NE(t, PearsonTable::Build(PearsonTable::kSeed + 1));
}
