/*
 * Hashes a line into two bytes, running from its last non-blank character back to the first and
 * feeding the bytes in turn. The turn, k, lives in the index and outlasts the call.
 */
#include "history/LineHash.h"

#include "history/PearsonTable.h"

namespace marlinde {

LineHash HashLine(LineHashIndex& index, std::string_view text, bool flagA, bool flagB) {
    const PearsonTable& t = PearsonTable::Get();
    LineHash result;
    std::uint8_t* h = result.bytes.data();

    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= 0x20)
        --end;
    int& k = index.k_;
    // Blank text leaves k as the previous non-blank line set it, so its hash depends on the order
    // of calls.
    if (end > 0) {
        k = 0;
        for (std::size_t i = end; i-- > 0;) {
            h[k] = t[static_cast<std::uint8_t>(h[k] ^ static_cast<unsigned char>(text[i]))];
            k = 1 - k;
        }
    }
    if (flagA) {
        h[0] = t[static_cast<std::uint8_t>(h[0] ^ 1)];
        h[1] = t[static_cast<std::uint8_t>(h[1] ^ 1)];
    }
    if (flagB) {
        h[0] = t[static_cast<std::uint8_t>(h[0] ^ 2)];
        h[1] = t[static_cast<std::uint8_t>(h[1] ^ 2)];
    }
    // The byte whose turn is next gets one more pass: h[0] after "ab", h[1] after "abc".
    h[k] = t[h[k]];
    return result;
}

LineHash HashTitle(LineHashIndex& index, std::string_view title) {
    if (title.empty())
        return {};
    return HashLine(index, title, false, false);
}

} // namespace marlinde
