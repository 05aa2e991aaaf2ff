/*
 * Turns a text into two bytes by table lookups, one chain for each byte, then mixes the flags into
 * both. The last lookup goes to the byte chosen by the shared index, so a hash can depend on the
 * call before it.
 */
#include "engine/LineHash.h"

#include "engine/PearsonTable.h"

namespace marlinde {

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
        // bytes: two independent chains, run side by side.
        const auto* s = reinterpret_cast<const unsigned char*>(text.data());
        std::uint8_t a = 0;
        std::uint8_t b = 0;
        std::size_t i = end;
        for (; i >= 2; i -= 2) {
            a = t[static_cast<std::uint8_t>(a ^ s[i - 1])];
            b = t[static_cast<std::uint8_t>(b ^ s[i - 2])];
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
    // For "ABC" the first chain takes C and A, the second takes B, and k is 1, so the second byte
    // gets this extra lookup. With blank text k still holds its previous value.
    h[k] = t[h[k]];
    return result;
}

LineHash HashTitle(LineHashIndex& index, std::string_view title) {
    // A title of blanks passes this test and is hashed with the carried index.
    if (title.empty())
        return {};
    return HashLine(index, title, false, false);
}

} // namespace marlinde
