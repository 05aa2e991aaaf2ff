#pragma once

#include <array>
#include <cstdint>

namespace marlinde {

class FontFace;

// The glyphs of the ASCII characters in one font at one size, as the layout
// shapes them; made whole before a page uses them, then never changed.
struct AsciiGlyphs {
    struct Glyph {
        FontFace* face;
        unsigned index;
        std::int64_t advance64; // in 1/64 pixel
        bool blank;             // the face's space: it draws nothing
    };
    int pixels = 0;
    std::array<Glyph, 128> glyphs{};
};

} // namespace marlinde
