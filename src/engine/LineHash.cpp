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
    LineHash result;
    std::uint8_t* h = result.bytes.data();

    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 0x20)
        --end;
    int& k = index.k_;
    if (end > 0) {
        // From the last character to the first, alternating between the two
        // bytes: two independent chains, run side by side, the first taking
        // the bytes at end - 1, end - 3, ..., the second end - 2, end - 4, ...
        const auto* s = reinterpret_cast<const unsigned char*>(text.data());
        std::uint8_t a = 0;
        std::uint8_t b = 0;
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
        h[0] = a;
        h[1] = b;
        k = static_cast<int>(end & 1);
    }
    if (flagA) {
        h[0] = t[static_cast<std::uint8_t>(h[0] ^ 1)];
        h[1] = t[static_cast<std::uint8_t>(h[1] ^ 1)];
    }
    if (flagB) {
        h[0] = t[static_cast<std::uint8_t>(h[0] ^ 2)];
        h[1] = t[static_cast<std::uint8_t>(h[1] ^ 2)];
    }
    h[k] = t[h[k]];
    return result;
}

LineHash HashTitle(LineHashIndex& index, std::string_view title) {
    if (title.empty())
        return {};
    return HashLine(index, title, false, false);
}

} // namespace marlinde
