/*
 * Finds font files for requested fonts, measures them and supplies Cairo faces to draw with.
 * CairoFonts asks fontconfig for a file, opens it with FreeType and caches the resulting FontFace,
 * which gives glyph numbers, advances and metrics. CairoRenderFaces takes the FaceSource of such a
 * FontFace and opens the file again for drawing, so that measuring and drawing never share an
 * FT_Face. Render sets are lent out by Acquire and handed back by Release.
 */
#include "device/CairoFonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace marlinde {

namespace {

// What FreeType computes for a scalable face at a pixel size, in integers, so
// that the numbers do not depend on the size last set on the shared face.
std::int64_t Scale16(int pixels, int unitsPerEm) { // FT_DivFix(pixels * 64, units)
    // Pixels in 26.6 over font units, as a 16.16 factor; adding half the divisor rounds to
    // nearest. At 16 pixels and 2048 units the result is 32768, or one half: two font units make
    // one 1/64 pixel.
    return ((static_cast<std::int64_t>(pixels) * 64 << 16) + unitsPerEm / 2) / unitsPerEm;
}
std::int64_t MulFix(std::int64_t a, std::int64_t b) { // FT_MulFix, rounding away from 0
    const std::int64_t p = a * b;
    return p >= 0 ? (p + 0x8000) >> 16 : -((-p + 0x8000) >> 16);
}
// Halves go away from zero on both sides: 96 (1.5 pixels) gives 2 and -96 gives -2.
int Round64(std::int64_t v) { // 26.6 to the nearest integer
    return static_cast<int>(v >= 0 ? (v + 32) >> 6 : -((-v + 32) >> 6));
}

// Cairo tells user data apart by the address of the key, so the contents do not matter.
const cairo_user_data_key_t kFaceKey{};

void DoneFace(void* face) {
    FT_Done_Face(static_cast<FT_Face>(face));
}

// The caller owns the pattern and must destroy it. Families added first are preferred, so
// "monospace" counts only after the name asked for.
FcPattern* Pattern(const DeviceFont& font) {
    FcPattern* p = FcPatternCreate();
    if (!font.face.empty())
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.face.c_str()));
    // The Courier faces fall back to a fixed-pitch face, as a typewriter hint asks.
    if (font.face.find("Courier") != std::string::npos)
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(std::clamp(font.weight, 1, 1000)));
    FcPatternAddInteger(p, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    return p;
}

struct Match {
    std::string file;
    int index = 0;
    bool bold = false;   // bold asked for, the face is not
    bool italic = false; // italic asked for, the face is upright
};

// Fontconfig needs both substitutions done before the match. `pattern` is changed but stays the
// caller's, and `out` is written only on success.
bool FindFont(FcPattern* pattern, const DeviceFont& font, Match& out, char32_t needs = 0) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match == nullptr)
        return false;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcCharSet* chars = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    // FcFontMatch gives the nearest font, not necessarily one that has the character, so its
    // character set is checked.
    if (ok && needs != 0)
        ok = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
             FcCharSetHasChar(chars, needs);
    if (ok) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // `file` points into `match`, so it is copied before the match is destroyed.
        out.file = reinterpret_cast<const char*>(file);
        out.index = index;
        out.bold = font.weight >= 600 && weight < FC_WEIGHT_DEMIBOLD;
        out.italic = font.italic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return ok;
}

} // namespace

// Takes over `face`, which the destructor frees. In both caches -1 means not yet looked up, since
// 0 is a valid answer there. The 2048 stands in for a missing em size, which would otherwise
// divide by zero in Scale16.
FontFace::FontFace(FT_Face face, FaceSource source) : face_(face), source_(std::move(source)) {
    unitsPerEm_ = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
    std::fill(std::begin(ascii_), std::end(ascii_), -1);
    advances_.assign(static_cast<std::size_t>(std::max<FT_Long>(face_->num_glyphs, 1)), -1);
}

FontFace::~FontFace() {
    FT_Done_Face(face_);
}

unsigned FontFace::GlyphIndex(char32_t c) {
    if (c < 128) {
        if (ascii_[c] < 0)
            ascii_[c] = static_cast<std::int32_t>(FT_Get_Char_Index(face_, c));
        return static_cast<unsigned>(ascii_[c]);
    }
    return FT_Get_Char_Index(face_, c);
}

// The cache holds unscaled font units, so one entry serves every pixel size. A glyph whose advance
// cannot be read is stored as 0 and not tried again. With 1024 units, 2048 to the em and 16
// pixels, `linear` is 524288 and the result 512, which is 8 pixels in 26.6.
std::int64_t FontFace::Advance64(unsigned glyph, int pixels) {
    if (glyph >= advances_.size())
        return 0;
    std::int32_t& units = advances_[glyph];
    if (units < 0) {
        FT_Fixed advance = 0;
        units = FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) == 0
                    ? static_cast<std::int32_t>(std::max<FT_Fixed>(advance, 0))
                    : 0;
    }
    // FreeType's linear advance (16.16, FT_MulDiv by the scale over 64), cut to 26.6.
    const std::int64_t linear = (units * Scale16(pixels, unitsPerEm_) + 32) / 64;
    return linear >> 10;
}

int FontFace::Ascent(int pixels) const {
    return Round64(MulFix(face_->ascender, Scale16(pixels, unitsPerEm_)));
}

FontMetrics FontFace::Metrics(int pixels) const {
    const std::int64_t scale = Scale16(pixels, unitsPerEm_);
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    int average = 0;
    if (os2 != nullptr && os2->xAvgCharWidth > 0)
        average = Round64(MulFix(os2->xAvgCharWidth, scale));
    else // no OS/2 table: half the widest advance stands in
        average = Round64(MulFix(face_->max_advance_width, scale)) / 2;
    const int ascent = Round64(MulFix(face_->ascender, scale));
    // FreeType's descender is normally negative, below the baseline, hence the sign change here
    // and the plus in `gap`: height 2500, ascender 1900 and descender -500 leave a gap of 100
    // units.
    const int descent = Round64(MulFix(-face_->descender, scale));
    const int gap = face_->height - face_->ascender + face_->descender;
    return FontMetrics{std::max(average, 1), ascent + descent,
                       std::max(0, Round64(MulFix(gap, scale)))};
}

CairoFonts::CairoFonts() {
    FcInit();
    FT_Init_FreeType(&library_);
}

CairoFonts::~CairoFonts() {
    // The faces must go before the library: member destructors run only after this body, and
    // FT_Done_Face may not be called once FT_Done_FreeType has freed everything.
    byFile_.clear();
    FT_Done_FreeType(library_);
}

CairoFonts& CairoFonts::Shared() {
    static CairoFonts* fonts = new CairoFonts; // for the process
    return *fonts;
}

int CairoFonts::PixelSize(std::int32_t height, int pixelsPerInch) {
    // Only the size of the height counts, not its sign. Widening comes first because the absolute
    // value of the lowest 32-bit number does not fit in 32 bits.
    const long long h = std::llabs(static_cast<long long>(height));
    if (h == 0) // the platform's default size, 12 points
        return std::max(1, pixelsPerInch / 6);
    return static_cast<int>(std::min<long long>(h, kMaxPixels));
}

// byFile_ owns the faces, and callers get plain pointers that last as long as the cache does. The
// bold and italic flags are part of the key, so one file can have several FontFace objects. A
// failure is not stored here; Face and Fallback remember it under their own keys.
FontFace* CairoFonts::Open(const std::string& file, int index, bool bold, bool italic) {
    auto key = std::make_tuple(file, index, bold, italic);
    if (auto it = byFile_.find(key); it != byFile_.end())
        return it->second.get();
    FT_Face face = nullptr;
    if (library_ == nullptr || FT_New_Face(library_, file.c_str(), index, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto made = std::make_unique<FontFace>(face, FaceSource{file, index, bold, italic});
    FontFace* raw = made.get();
    byFile_.emplace(key, std::move(made));
    return raw;
}

std::string CairoFonts::FileOf(const DeviceFont& font) {
    // Called for its side effect: it fills files_ when this font has not been asked for before.
    Face(font);
    auto it = files_.find(std::make_tuple(font.face, font.weight, font.italic));
    return it != files_.end() ? it->second : std::string();
}

FontFace* CairoFonts::Face(const DeviceFont& font) {
    // Size is not part of the key, as a FontFace takes the pixel size with each call.
    auto key = std::make_tuple(font.face, font.weight, font.italic);
    if (auto it = byFont_.find(key); it != byFont_.end())
        return it->second;
    Match match;
    FcPattern* pattern = Pattern(font);
    FontFace* face = nullptr;
    if (FindFont(pattern, font, match)) {
        face = Open(match.file, match.index, match.bold, match.italic);
        files_[key] = match.file;
    }
    FcPatternDestroy(pattern);
    // A font that cannot be opened gets the default one instead. The test leaves out the default
    // request itself, which would otherwise call itself without end. Whatever comes back, nullptr
    // included, is cached under the key first asked for.
    if (face == nullptr && !(font.face.empty() && font.weight == 400 && !font.italic))
        face = Face(DeviceFont{"", 0, 400, false});
    byFont_[key] = face;
    return face;
}

// Looks for a face that has the character `c`, close to the font asked for. The answer is cached
// per font and character, nullptr too, so a character no font has costs one search.
FontFace* CairoFonts::Fallback(const DeviceFont& font, char32_t c) {
    auto key = std::make_tuple(font.face, font.weight, font.italic, static_cast<std::uint32_t>(c));
    if (auto it = byFallback_.find(key); it != byFallback_.end())
        return it->second;
    FcPattern* pattern = Pattern(font);
    FcCharSet* chars = FcCharSetCreate();
    FcCharSetAddChar(chars, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    // The pattern keeps its own reference to the set, so this one can be given up at once.
    FcCharSetDestroy(chars);
    Match match;
    FontFace* face = nullptr;
    if (FindFont(pattern, font, match, c))
        face = Open(match.file, match.index, match.bold, match.italic);
    FcPatternDestroy(pattern);
    // Glyph 0 is the missing-glyph box: the opened face must really map the character, whatever
    // fontconfig listed.
    if (face != nullptr && face->GlyphIndex(c) == 0)
        face = nullptr;
    byFallback_[key] = face;
    return face;
}

namespace {

// Guards the list of sets and their held_ flags. The faces_ map is used without it, which relies
// on each set having one holder at a time.
std::mutex renderFacesMutex;

} // namespace

CairoRenderFaces::CairoRenderFaces() {
    FT_Init_FreeType(&library_);
}

// Lends a free set, or makes one when all are held, so the list grows to the largest number held
// at once. Each call needs a matching Release, after which the next holder finds the faces already
// opened.
CairoRenderFaces& CairoRenderFaces::Acquire() {
    // Never destroyed: Cairo may hold their faces beyond any document.
    // The list too stays to the end, so that the sets are never lost.
    static auto* sets = new std::vector<CairoRenderFaces*>;
    std::lock_guard lock(renderFacesMutex);
    for (CairoRenderFaces* set : *sets)
        if (!set->held_) {
            set->held_ = true;
            return *set;
        }
    sets->push_back(new CairoRenderFaces);
    sets->back()->held_ = true;
    return *sets->back();
}

void CairoRenderFaces::Release() {
    std::lock_guard lock(renderFacesMutex);
    held_ = false;
}

// The set keeps the returned face, so the caller must not destroy it. A failure is stored as
// nullptr and the file is not tried again.
cairo_font_face_t* CairoRenderFaces::Face(const FontFace& font) {
    const FaceSource& source = font.source();
    if (auto it = faces_.find(source); it != faces_.end())
        return it->second;
    FT_Face face = nullptr;
    cairo_font_face_t* made = nullptr;
    if (library_ != nullptr &&
        FT_New_Face(library_, source.file.c_str(), source.index, &face) == 0) {
        made = cairo_ft_font_face_create_for_ft_face(face, 0);
        // Cairo may use the face until its last scaled font goes: it frees it.
        if (cairo_font_face_set_user_data(made, &kFaceKey, face, DoneFace) !=
            CAIRO_STATUS_SUCCESS) {
            // DoneFace was not attached, so Cairo will not free the FreeType face; it is freed by
            // hand, after the Cairo face that refers to it.
            cairo_font_face_destroy(made);
            FT_Done_Face(face);
            faces_.emplace(source, nullptr);
            return nullptr;
        }
        unsigned synthesize = 0;
        if (source.synthesizeBold)
            synthesize |= CAIRO_FT_SYNTHESIZE_BOLD;
        if (source.synthesizeItalic)
            synthesize |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
        if (synthesize != 0)
            cairo_ft_font_face_set_synthesize(made, synthesize);
        if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS) {
            // Here DoneFace is attached, so dropping the Cairo face frees the FreeType face too;
            // freeing it again would be a double free.
            cairo_font_face_destroy(made);
            made = nullptr;
        }
    }
    faces_.emplace(source, made);
    return made;
}

} // namespace marlinde
