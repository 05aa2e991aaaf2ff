#pragma once

#include "print/PrintingFonts.h"
#include "print/StoredFont.h"

#include <array>
#include <string_view>

namespace marlinde {

class Profile;

// The eleven fonts; the first five are the printing fonts.
enum class FontId {
    Header,
    Text,
    Bold,
    Comment,
    Footer,
    Display,
    Small,
    Banner,
    TextMono,
    BoldMono,
    CommentMono,
};
inline constexpr int kFontCount = 11;

// The font's name in the profile ("Header", "TextMono", ...).
const char* FontName(FontId id);
StoredFont DefaultFont(FontId id);
PrintingFonts DefaultPrintingFonts();

// One font's entries in section Fonts: N.Face, N.Height, N.Weight, N.Italics.
// A missing entry gives the default's field; a face is cut to 31 characters.
StoredFont LoadFont(const Profile& profile, std::string_view name, const StoredFont& defaults);
void SaveFont(Profile& profile, std::string_view name, const StoredFont& font);

// The application's fonts, as loaded at start-up.
class HouseFonts {
public:
    HouseFonts(); // every font at its default

    const StoredFont& Font(FontId id) const { return fonts_[static_cast<int>(id)]; }
    void SetFont(FontId id, const StoredFont& font) { fonts_[static_cast<int>(id)] = font; }

    PrintingFonts Printing() const;
    void SetPrinting(const PrintingFonts& fonts);

    // Reads all eleven, in the order Display, Text, Bold, Comment, Header,
    // Footer, Small, Banner, TextMono, BoldMono, CommentMono.
    void LoadFonts(const Profile& profile);

private:
    std::array<StoredFont, kFontCount> fonts_;
};

} // namespace marlinde
