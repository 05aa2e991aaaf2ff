/*
 * Rewrites text byte by byte so that control codes become visible characters. TerminalText handles
 * ASCII itself and asks SequenceAt about every other byte, copying a valid sequence unchanged and
 * replacing whatever is not one. AppendUtf8 encodes the control pictures.
 */
#include "cli/TerminalText.h"

#include <cstdint>

namespace marlinde {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// Has no four-byte form, so `c` must stay below 0x10000. Escape, drawn as U+241B, becomes E2 90
// 9B.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the valid UTF-8 sequence at `p` (its code point in `c`), or 0.
std::size_t SequenceAt(std::string_view text, std::size_t p, std::uint32_t& c) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(p);
    std::size_t length;
    std::uint32_t min;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII; 80 to BF are
    // continuation bytes and cannot begin a sequence.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the continuation bytes without a bounds test of its
    // own.
    if (p + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(p + i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(p + i) & 0x3F);
    }
    // `min` refuses overlong forms: E0 80 AF decodes to 0x2F, below 0x800. Surrogates and values
    // past U+10FFFF, such as F4 90 80 80, are refused too.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string TerminalText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t p = 0; p < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[p]);
        if (b < 0x80) {
            if (b == '\t')
                out += '\t';
            else if (b < 0x20)
                AppendUtf8(out, 0x2400 + b);
            else if (b == 0x7F)
                AppendUtf8(out, 0x2421);
            else
                out += static_cast<char>(b);
            ++p;
            continue;
        }
        std::uint32_t c = 0;
        const std::size_t length = SequenceAt(text, p, c);
        if (length == 0) {
            out += kReplacement;
            // Skips only the one bad byte, so that the next may begin a character: E2 followed by
            // "A" gives U+FFFD and then "A".
            ++p;
        } else {
            // A C1 control is valid UTF-8 (C2 9B, for one), so it gets through SequenceAt and has
            // to be caught here.
            if (c >= 0x80 && c <= 0x9F)
                out += kReplacement;
            else
                out.append(text.substr(p, length));
            p += length;
        }
    }
    return out;
}

} // namespace marlinde
