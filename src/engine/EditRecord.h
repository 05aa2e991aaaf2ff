#pragma once

#include <cstdint>

namespace marlinde {

// One page-break edit as the edit history keeps it. Records and their title
// copies live in the history's arena; titles are NUL-terminated or nullptr.
struct EditRecord {
    enum Operation : std::uint8_t { kNone = 0, kInsert = 1, kUpdate = 2, kDelete = 3 };

    EditRecord* next = nullptr; // next older record in its list
    std::uint8_t operation = kNone;
    std::uint32_t lineBefore = 0; // display line the edit was applied at
    std::uint8_t kindBefore = 0;  // 0: there was no page break
    const char* titleBefore = nullptr;
    std::uint32_t lineAfter = 0; // display line of the page break afterwards
    std::uint8_t kindAfter = 0;  // 0: there is none
    const char* titleAfter = nullptr;
};

} // namespace marlinde
