#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marlinde {

// The two hash bytes of a text line or a page-break title, as a line record
// keeps them. Lines that are not hashed (blank lines, markers, a page break
// without a title) keep {0, 0}.
struct LineHash {
    std::array<std::uint8_t, 2> bytes{};

    friend bool operator==(const LineHash&, const LineHash&) = default;
};

// The running index k of the line hash. A hash over a text with nothing above
// 0x20 finishes with the index that the previous hash left, so k is one value
// carried from hash to hash rather than a local. The scan state owns the one
// instance the application uses; it starts at 0.
class LineHashIndex {
public:
    int Value() const { return k_; }
    void Reset() { k_ = 0; }

private:
    friend LineHash HashLine(LineHashIndex& index, std::string_view text, bool flagA, bool flagB);
    int k_ = 0;
};

// Hashes `text` (trailing bytes up to 0x20 do not count, so trailing blanks,
// tabs and a CR LF never change the result). `flagA` is the line's highlight
// flag, `flagB` its remove-code flag.
LineHash HashLine(LineHashIndex& index, std::string_view text, bool flagA, bool flagB);

// The hash of a page-break title: the title hashed with both flags off; a break
// without a title has no hash ({0, 0}) and leaves the index alone.
LineHash HashTitle(LineHashIndex& index, std::string_view title);

} // namespace marlinde
