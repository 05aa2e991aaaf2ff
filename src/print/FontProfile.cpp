/*
 * Reads and writes fonts as four profile entries each, and loads the whole set of house fonts.
 * LoadFonts takes each font's key name and fallback from FontName and DefaultFont, then stores the
 * result by id.
 */
#include "print/HouseFonts.h"

#include "app/Profile.h"

#include <string>

namespace marlinde {

namespace {

constexpr std::string_view kSection = "Fonts";
constexpr std::size_t kMaxFace = 31;

// Joins the two parts as they are, so the field brings its own period: "Text" and ".Face" give
// "Text.Face".
std::string Key(std::string_view name, std::string_view field) {
    std::string key(name);
    key += field;
    return key;
}

} // namespace

StoredFont LoadFont(const Profile& profile, std::string_view name, const StoredFont& defaults) {
    StoredFont font;
    font.face = profile.GetString(kSection, Key(name, ".Face"), defaults.face);
    if (font.face.size() > kMaxFace)
        font.face.resize(kMaxFace);
    font.height = profile.GetInt(kSection, Key(name, ".Height"), defaults.height);
    font.weight = profile.GetInt(kSection, Key(name, ".Weight"), defaults.weight);
    // Any non-zero number counts as italic; SaveFont writes 1 or 0.
    font.italic = profile.GetInt(kSection, Key(name, ".Italics"), defaults.italic ? 1 : 0) != 0;
    return font;
}

void SaveFont(Profile& profile, std::string_view name, const StoredFont& font) {
    profile.WriteString(kSection, Key(name, ".Face"), font.face);
    profile.WriteInt(kSection, Key(name, ".Height"), font.height);
    profile.WriteInt(kSection, Key(name, ".Weight"), font.weight);
    profile.WriteInt(kSection, Key(name, ".Italics"), font.italic ? 1 : 0);
}

void HouseFonts::LoadFonts(const Profile& profile) {
    // Must list every FontId: a slot left out would be filled with value 0, Header, and the
    // omitted font would keep its earlier setting.
    static constexpr FontId kOrder[kFontCount] = {
        FontId::Display,  FontId::Text,     FontId::Bold,        FontId::Comment,
        FontId::Header,   FontId::Footer,   FontId::Small,       FontId::Banner,
        FontId::TextMono, FontId::BoldMono, FontId::CommentMono,
    };
    for (FontId id : kOrder)
        SetFont(id, LoadFont(profile, FontName(id), DefaultFont(id)));
}

} // namespace marlinde
