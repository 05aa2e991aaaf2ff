#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marlinde {

// A page number: an integral major part and a decimal fraction (12.1). As a
// key it packs major into the high and minor into the low 16 bits and orders
// as a signed 32-bit number, which is how page entries are stored and sorted.
struct PageNumber {
    uint16_t major = 0;
    uint16_t minor = 0;
    bool valid = true;

    constexpr PageNumber() = default;
    constexpr PageNumber(uint16_t majorPart, uint16_t minorPart)
        : major(majorPart), minor(minorPart) {}

    static constexpr PageNumber Invalid() {
        PageNumber n;
        n.valid = false;
        return n;
    }
    static constexpr PageNumber FromKey(int32_t key) {
        const auto bits = static_cast<uint32_t>(key);
        return PageNumber(static_cast<uint16_t>(bits >> 16), static_cast<uint16_t>(bits & 0xFFFF));
    }
    constexpr int32_t Key() const {
        return static_cast<int32_t>((static_cast<uint32_t>(major) << 16) | minor);
    }

    friend constexpr bool operator==(PageNumber a, PageNumber b) {
        return a.valid == b.valid && a.Key() == b.Key();
    }
    friend constexpr bool operator<(PageNumber a, PageNumber b) { return a.Key() < b.Key(); }
};

// The number of the page that a break of `kind` starts after a page numbered
// `number` (`kind` a PageBreakKind). Without a table of contents every break simply counts on.
PageNumber NextPageNumber(PageNumber number, int kind, bool hasContents);

// Reads a page number at `text[pos]` after leading spaces: a major part 0-4000,
// optionally "." and a minor part 0-4000, ended by a space, the end, "-", "("
// (or "." after the major part). Sets `start` to the first digit and `end` to
// the character after the number; gives the invalid number on any fault.
PageNumber ParsePageNumberAt(std::string_view text, std::size_t pos, std::size_t* start,
                             std::size_t* end);
PageNumber ParsePageNumber(std::string_view text);

// "%hu" when the minor part is 0, otherwise "%hu.%hu".
std::string FormatPageNumber(PageNumber number);
// The same into `buffer` (at least 12 bytes); returns the length.
std::size_t FormatPageNumber(PageNumber number, char* buffer);

} // namespace marlinde
