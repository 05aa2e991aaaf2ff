#include "engine/LineHash.h"

#include "engine/PearsonTable.h"

namespace marlinde {

namespace {

// Two steps of one chain in one look-up: kTwoSteps.next[c][x] is t[t[x] ^ c].
// Each step of a chain waits for the look-up before it, so the hash of a line
// is bound by that wait; taking two bytes per look-up halves it. 64 KB, built
// at compile time from the one table.
struct TwoStepTable {
    std::uint8_t next[256][256];

    constexpr TwoStepTable() : next{} {
        constexpr std::array<std::uint8_t, 256> t = PearsonTable::Build(PearsonTable::kSeed);
        for (int c = 0; c < 256; ++c) {
            for (int x = 0; x < 256; ++x) {
                next[c][x] = t[static_cast<std::uint8_t>(t[x] ^ c)];
            }
        }
    }
};
constexpr TwoStepTable kTwoSteps{};

} // namespace

LineHash HashLine(LineHashIndex& index, std::string_view text, bool flagA, bool flagB) {
    const PearsonTable& t = PearsonTable::Get();
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 0x20)
        --end;
    int& k = index.k_;
    // The chains' bytes in full-width registers: a byte xored into them is
    // already a table index, with no step to widen it on the chain's wait.
    unsigned a = 0;
    unsigned b = 0;
    if (end > 0) {
        // From the last character to the first, alternating between the two
        // bytes: two independent chains, run side by side, the first taking
        // the bytes at end - 1, end - 3, ..., the second end - 2, end - 4, ...
        const auto* s = reinterpret_cast<const unsigned char*>(text.data());
        std::size_t i = end;
        for (; i >= 4; i -= 4) {
            a = kTwoSteps.next[s[i - 3]][a ^ s[i - 1]];
            b = kTwoSteps.next[s[i - 4]][b ^ s[i - 2]];
        }
        if (i >= 2) {
            a = t[static_cast<std::uint8_t>(a ^ s[i - 1])];
            b = t[static_cast<std::uint8_t>(b ^ s[i - 2])];
            i -= 2;
        }
        if (i == 1) {
            a = t[static_cast<std::uint8_t>(a ^ s[0])];
        }
        k = static_cast<int>(end & 1);
    }
    if (flagA) {
        a = t[static_cast<std::uint8_t>(a ^ 1)];
        b = t[static_cast<std::uint8_t>(b ^ 1)];
    }
    if (flagB) {
        a = t[static_cast<std::uint8_t>(a ^ 2)];
        b = t[static_cast<std::uint8_t>(b ^ 2)];
    }
    // The final step goes to the byte the index ends on (selected, not
    // branched on: the index follows the parity of each line's length).
    const bool second = k != 0;
    const unsigned last = t[static_cast<std::uint8_t>(second ? b : a)];
    a = second ? a : last;
    b = second ? last : b;
    return LineHash{{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)}};
}

LineHash HashTitle(LineHashIndex& index, std::string_view title) {
    // A title of blanks passes this test and is hashed with the carried index.
    if (title.empty())
        return {};
    return HashLine(index, title, false, false);
}

} // namespace marlinde
