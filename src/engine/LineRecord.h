#pragma once

#include <cstdint>

namespace marlinde {

// How a text line is classified by its scanner.
enum class LineKind : std::uint8_t {
    Code = 0,
    LineComment = 1,
    Blank = 2,
    Marker = 3,
    Highlight = 4,
    BlockComment = 5,
};

// Four bytes per text line, allocated one after another from the file's record
// pool; a record's file offset is the sum of the byte counts before it.
//   byte 0-1  LineHash of the text (0, 0 for Blank and Marker lines)
//   byte 2    bits 0-2 LineKind; bits 3-7 0 = starts a source line,
//             31 = continues a split line shown from column 1,
//             1-29 = continues a split line shown inset
//   byte 3    bits 0-6 source bytes, line end included; bit 7 quote state at start
struct LineRecord {
    static constexpr int kContinuation = 31;

    std::uint8_t bytes[4];

    std::uint8_t Hash0() const { return bytes[0]; }
    std::uint8_t Hash1() const { return bytes[1]; }
    LineKind Kind() const { return static_cast<LineKind>(bytes[2] & 7); }
    int Inset() const { return bytes[2] >> 3; }
    bool ContinuesSplitLine() const { return Inset() != 0; }
    int ByteCount() const { return bytes[3] & 0x7F; }
    bool QuoteAtStart() const { return (bytes[3] & 0x80) != 0; }

    void Set(std::uint8_t hash0, std::uint8_t hash1, LineKind kind, int inset, int byteCount,
             bool quoteAtStart) {
        bytes[0] = hash0;
        bytes[1] = hash1;
        bytes[2] = static_cast<std::uint8_t>((static_cast<int>(kind) & 7) | ((inset & 31) << 3));
        bytes[3] = static_cast<std::uint8_t>((byteCount & 0x7F) | (quoteAtStart ? 0x80 : 0));
    }
    void SetInset(int inset) {
        bytes[2] = static_cast<std::uint8_t>((bytes[2] & 7) | ((inset & 31) << 3));
    }
};
static_assert(sizeof(LineRecord) == 4);

} // namespace marlinde
