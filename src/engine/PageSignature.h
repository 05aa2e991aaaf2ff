#pragma once

#include <array>
#include <cstdint>

#include "engine/LineHash.h"

namespace marlinde {

// The 32-bit signature of a page's content, as the telltale file stores it.
using PageSignature = std::uint32_t;

// The four bytes a page's signature is mixed into; zero at the start of a page.
struct SignatureAccumulator {
    std::array<std::uint8_t, 4> bytes{};
};

// Mixes the hash of the line at `position` (0-based, counted over the lines
// the page prints) into the accumulator.
void MixIntoSignature(SignatureAccumulator& accumulator, LineHash value, std::uint32_t position);

// The accumulator read as a little-endian number; the accumulator is cleared
// for the next page.
PageSignature FinalSignature(SignatureAccumulator& accumulator);

} // namespace marlinde
