/*
 * Formats one dump line at fixed columns over a blank-filled buffer: decimal offset, hexadecimal
 * offset, the bytes in groups of four, then their characters. A short last line keeps its blanks,
 * so its columns still match the heading.
 */
#include "engine/DumpLine.h"

#include <cstdio>
#include <cstring>

namespace marlinde {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";
}

const char* DumpLine::Heading() {
    return "  Address (hex)      0.1.2.3. 4.5.6.7. 8.9.A.B. C.D.E.F.   0123456789ABCDEF";
}

int DumpLine::Format(char* out, std::int64_t offset, const unsigned char* bytes, std::size_t n) {
    // The cap protects the terminator: a 17th character would land on 59 + 16 = 75, where the NUL
    // stands.
    if (n > BytesPerLine)
        n = BytesPerLine;
    std::memset(out, ' ', Width);
    out[Width] = '\0';
    // Offsets beyond nine decimal digits cannot occur (files over 64,000 lines
    // of 16 bytes are refused), but keep the columns fixed whatever comes.
    if (offset < 0)
        offset = 0;
    char dec[24];
    std::snprintf(dec, sizeof dec, "%9lld", static_cast<long long>(offset % 1000000000LL));
    std::memcpy(out, dec, 9);
    std::uint32_t hex = static_cast<std::uint32_t>(offset);
    for (int i = 0; i < 8; ++i)
        out[10 + i] = kHex[(hex >> (28 - 4 * i)) & 0xF];
    out[19] = '|';
    for (std::size_t i = 0; i < n; ++i) {
        // Each group takes eight digits and a blank. Byte 5 goes to 21 + 9 + 2 = 32.
        char* p = out + 21 + (i / 4) * 9 + (i % 4) * 2;
        p[0] = kHex[bytes[i] >> 4];
        p[1] = kHex[bytes[i] & 0xF];
        unsigned char c = bytes[i];
        out[59 + i] = (c >= 32 && c <= 127) ? static_cast<char>(c) : '.';
    }
    out[57] = '|';
    return Width;
}

} // namespace marlinde
