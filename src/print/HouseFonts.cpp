/*
 * Holds the built-in fonts in one table and the application's current fonts in an array, both
 * indexed by FontId. A new HouseFonts starts from the table; Printing and SetPrinting copy the
 * five printing fonts out and back in as a group.
 */
#include "print/HouseFonts.h"

namespace marlinde {

namespace {

struct FontDefault {
    const char* name;
    const char* face;
    int height;
    int weight;
    bool italic;
};

// Rows must stand in FontId order, because the id is the index. Heights are in twentieths of a
// point, so 200 is 10 points.
constexpr FontDefault kDefaults[kFontCount] = {
    {"Header", "Arial", 140, 400, false},           {"Text", "Courier New", 200, 400, false},
    {"Bold", "Courier New", 200, 700, false},       {"Comment", "Courier New", 200, 400, true},
    {"Footer", "Arial", 140, 400, false},           {"Display", "Courier", 200, 400, false},
    {"Small", "MS Sans Serif", 160, 400, false},    {"Banner", "MS Sans Serif", 160, 400, false},
    {"TextMono", "Courier New", 190, 400, false},   {"BoldMono", "Courier New", 190, 700, false},
    {"CommentMono", "Courier New", 190, 400, true},
};

} // namespace

const char* FontName(FontId id) {
    // The id is not checked, so it must be one of the enumerators.
    return kDefaults[static_cast<int>(id)].name;
}

StoredFont DefaultFont(FontId id) {
    const FontDefault& d = kDefaults[static_cast<int>(id)];
    return StoredFont{d.face, d.height, d.weight, d.italic};
}

PrintingFonts DefaultPrintingFonts() {
    return PrintingFonts{DefaultFont(FontId::Header), DefaultFont(FontId::Text),
                         DefaultFont(FontId::Bold), DefaultFont(FontId::Comment),
                         DefaultFont(FontId::Footer)};
}

HouseFonts::HouseFonts() {
    for (int i = 0; i < kFontCount; ++i)
        fonts_[i] = DefaultFont(static_cast<FontId>(i));
}

PrintingFonts HouseFonts::Printing() const {
    // The values are matched by position, so their order must follow the fields of PrintingFonts.
    return PrintingFonts{Font(FontId::Header), Font(FontId::Text), Font(FontId::Bold),
                         Font(FontId::Comment), Font(FontId::Footer)};
}

// The other six fonts keep their values.
void HouseFonts::SetPrinting(const PrintingFonts& fonts) {
    SetFont(FontId::Header, fonts.header);
    SetFont(FontId::Text, fonts.text);
    SetFont(FontId::Bold, fonts.bold);
    SetFont(FontId::Comment, fonts.comment);
    SetFont(FontId::Footer, fonts.footer);
}

} // namespace marlinde
