#include "engine/PageSignature.h"

#include "engine/PearsonTable.h"

namespace marlinde {

namespace {

// The byte pair that position p mod 6 mixes into.
constexpr std::uint8_t kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

} // namespace

void MixIntoSignature(SignatureAccumulator& accumulator, LineHash value, std::uint32_t position) {
    const PearsonTable& t = PearsonTable::Get();
    std::uint8_t* a = accumulator.bytes.data();
    const auto low = static_cast<std::uint8_t>(position & 255);
    for (int i = 0; i < 4; ++i)
        a[i] = t[static_cast<std::uint8_t>(a[i] ^ low)];
    const auto& pair = kPairs[position % 6];
    a[pair[0]] = t[static_cast<std::uint8_t>(value.bytes[0] ^ a[pair[0]])];
    a[pair[1]] = t[static_cast<std::uint8_t>(value.bytes[1] ^ a[pair[1]])];
}

PageSignature FinalSignature(SignatureAccumulator& accumulator) {
    const auto& a = accumulator.bytes;
    const PageSignature signature =
        static_cast<PageSignature>(a[0]) | static_cast<PageSignature>(a[1]) << 8 |
        static_cast<PageSignature>(a[2]) << 16 | static_cast<PageSignature>(a[3]) << 24;
    accumulator = {};
    return signature;
}

} // namespace marlinde
