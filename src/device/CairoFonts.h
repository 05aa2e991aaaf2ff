#pragma once

#include "print/DeviceFont.h"
#include "print/FontMetrics.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace marlinde {

// What Cairo draws a face from: the file, the face in it, and whether bold
// or italic is made up because the file's face is not.
struct FaceSource {
    std::string file;
    int index = 0;
    bool synthesizeBold = false;
    bool synthesizeItalic = false;
    auto operator<=>(const FaceSource&) const = default;
};

// One face file found through fontconfig, with what printing needs of it in
// its design units. Metrics and advances are computed at a pixel size the way
// the earlier Qt device measured them (26.6 fixed point, each advance cut to
// 1/64 pixel, the total rounded), so that layouts stay where they were.
class FontFace {
public:
    FontFace(FT_Face face, FaceSource source);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const FaceSource& source() const { return source_; }
    unsigned GlyphIndex(char32_t c);
    // Advance of a glyph at `pixels` in 1/64 pixel.
    std::int64_t Advance64(unsigned glyph, int pixels);
    FontMetrics Metrics(int pixels) const;
    int Ascent(int pixels) const;

private:
    FT_Face face_;
    FaceSource source_;
    int unitsPerEm_ = 2048;
    std::vector<std::int32_t> advances_; // in font units, -1 not yet read
    std::int32_t ascii_[128];            // glyph indices, -1 not yet looked up
};

// The faces of a run: each asked-for font matched once by fontconfig, each
// file opened once by FreeType.
class CairoFonts {
public:
    CairoFonts();
    ~CairoFonts();
    CairoFonts(const CairoFonts&) = delete;
    CairoFonts& operator=(const CairoFonts&) = delete;

    // One set for the process: Cairo keeps faces in its caches beyond any
    // one document, so the faces and their FreeType library stay.
    static CairoFonts& Shared();

    // The face for a device font; fontconfig's nearest, else its default
    // face; null only where no scalable font is installed at all.
    FontFace* Face(const DeviceFont& font);
    // A face of the same style that has `c`, for a character the font lacks;
    // null when no installed face has it.
    FontFace* Fallback(const DeviceFont& font, char32_t c);
    // The file that a font resolves to (for tests and the settings report).
    std::string FileOf(const DeviceFont& font);

    // The pixel size a device font height asks for at `pixelsPerInch`: its
    // magnitude, 12 points for 0, held at kMaxPixels.
    static int PixelSize(std::int32_t height, int pixelsPerInch);
    static constexpr int kMaxPixels = 16384;

private:
    FontFace* Open(const std::string& file, int index, bool bold, bool italic);
    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, int, bool>, FontFace*> byFont_;
    std::map<std::tuple<std::string, int, bool, std::uint32_t>, FontFace*> byFallback_;
    std::map<std::tuple<std::string, int, bool, bool>, std::unique_ptr<FontFace>> byFile_;
    std::map<std::tuple<std::string, int, bool>, std::string> files_;
};

// Faces for Cairo to draw with on one thread at a time: the files opened
// again in a FreeType library of their own, as a FreeType face serves one
// thread at a time and the layout keeps using the shared ones. A set is kept
// for the process once made, as Cairo's caches keep faces past a document.
class CairoRenderFaces {
public:
    // A set no other thread holds, until it is released.
    static CairoRenderFaces& Acquire();
    void Release();
    // Cairo's face for a face of the layout; null when its file cannot be
    // opened again.
    cairo_font_face_t* Face(const FontFace& face);

private:
    CairoRenderFaces();
    FT_Library library_ = nullptr;
    bool held_ = false;
    std::map<FaceSource, cairo_font_face_t*> faces_;
};

} // namespace marlinde
