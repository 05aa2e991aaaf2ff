#pragma once

#include <cstddef>
#include <cstdint>

namespace marlinde {

// The text of the hexadecimal dump's lines. Both kinds are exactly Width
// characters, so the columns of the data lines sit under the heading.
class DumpLine {
public:
    static constexpr int Width = 75;
    static constexpr int BytesPerLine = 16;

    static const char* Heading();

    // Writes the data line of up to 16 bytes at `offset` into `out` (Width
    // characters and a NUL; `out` holds at least Width + 1). Returns Width.
    static int Format(char* out, std::int64_t offset, const unsigned char* bytes, std::size_t n);
};

} // namespace marlinde
