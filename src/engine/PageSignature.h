#pragma once

#include <array>
#include <cstdint>

#include "engine/LineHash.h"
#include "engine/PearsonTable.h"

namespace marlinde {

// The 32-bit signature of a page's content, as the telltale file stores it.
using PageSignature = std::uint32_t;

// The four bytes a page's signature is mixed into; zero at the start of a page.
struct SignatureAccumulator {
    std::array<std::uint8_t, 4> bytes{};
};

// Mixes the hash of the line at `position` (0-based, counted over the lines
// the page prints) into the accumulator.
inline void MixIntoSignature(SignatureAccumulator& accumulator, LineHash value,
                             std::uint32_t position) {
    // The byte pair that position p mod 6 mixes into.
    static constexpr std::uint8_t kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    const PearsonTable& t = PearsonTable::Get();
    std::uint8_t* a = accumulator.bytes.data();
    const auto low = static_cast<std::uint8_t>(position & 255);
    for (int i = 0; i < 4; ++i)
        a[i] = t[static_cast<std::uint8_t>(a[i] ^ low)];
    const auto& pair = kPairs[position % 6];
    a[pair[0]] = t[static_cast<std::uint8_t>(value.bytes[0] ^ a[pair[0]])];
    a[pair[1]] = t[static_cast<std::uint8_t>(value.bytes[1] ^ a[pair[1]])];
}

// The accumulator read as a little-endian number; the accumulator is cleared
// for the next page.
PageSignature FinalSignature(SignatureAccumulator& accumulator);

} // namespace marlinde
