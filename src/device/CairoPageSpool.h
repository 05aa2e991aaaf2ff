#pragma once

#include "device/AsciiGlyphs.h"
#include "device/PdfAssembly.h"

#include <cairo.h>

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace marlinde {

class FontFace;

// Glyphs of one face at one size: `count` of a page's glyphs from `first`.
struct GlyphRun {
    const FontFace* face = nullptr;
    int pixels = 0;
    std::size_t first = 0, count = 0;
};

// A piece of a page's text in drawing order: `count` bytes of ASCII from
// `first` of the page's bytes, at x on the baseline, that become glyphs on
// the writer's thread; or (no `ascii`) `count` of the page's runs from
// `first`, made glyphs by the layout.
struct DrawnText {
    const AsciiGlyphs* ascii = nullptr;
    int x = 0;
    double baseline = 0;
    std::size_t first = 0, count = 0;
};

// A page as the layout drew it: its texts in drawing order, the glyphs at
// device pixels of the printable area.
struct DrawnPage {
    std::vector<DrawnText> texts;
    std::string bytes;
    std::vector<GlyphRun> runs;
    std::vector<cairo_glyph_t> glyphs;

    std::span<const cairo_glyph_t> Of(const GlyphRun& run) const {
        return std::span<const cairo_glyph_t>(glyphs).subspan(run.first, run.count);
    }
    void Clear() {
        texts.clear();
        bytes.clear();
        runs.clear();
        glyphs.clear();
    }
};

// How Cairo's PDF surfaces are laid out: the sheet in points, the printable
// area's top left in device pixels, points per device pixel.
struct SpoolSheet {
    double width = 0, height = 0;
    int left = 0, top = 0;
    double pointsPerPixel = 1;
};

// Turns the drawn pages into PDF on threads of its own, so that laying out
// the next pages and writing the earlier ones go on together. Pages go in
// blocks to whichever writer is free; each writer makes a part document of its
// own, and which part holds which page is kept for joining the parts into one
// document. Cairo makes each part and its fonts, but a page's text is written
// by the writer itself in the codes Cairo gave its glyphs (Cairo's cost per
// glyph is many times that of the rest); a page Cairo alone can draw (a
// made-up bold or slant, a glyph it does not draw as text) is drawn by Cairo.
class PageSpool {
public:
    using Place = PdfPagePlace;

    PageSpool(const SpoolSheet& sheet, unsigned maxWriters);
    ~PageSpool();
    PageSpool(const PageSpool&) = delete;
    PageSpool& operator=(const PageSpool&) = delete;

    // A page to draw on: one written before, its room kept, where there is.
    DrawnPage Blank();
    // Hands a page on; waits while too many pages are waiting to be written.
    void Add(DrawnPage page);
    // Waits for every page to be written and finishes the parts; false when
    // Cairo failed on any of them.
    bool Finish();
    // Stops the writers and throws away what they made.
    void Abandon();

    // After Finish: the parts, each a complete PDF, and each page's place.
    const std::vector<std::string>& parts() const { return parts_; }
    // What was written beside each part.
    const std::vector<PdfPartText>& texts() const { return texts_; }
    const std::vector<Place>& places() const { return places_; }

    static constexpr std::size_t kPagesPerBlock = 8;

private:
    struct Writer;
    struct Block {
        std::size_t index = 0;
        std::vector<DrawnPage> pages;
    };
    void Queue(Block block);
    void Run(Writer& writer, int id);
    void Stop();

    SpoolSheet sheet_;
    unsigned maxWriters_;
    Block filling_;
    std::size_t blocks_ = 0;

    std::mutex mutex_;
    std::condition_variable work_;  // a block is waiting, or the spool closes
    std::condition_variable space_; // a block was taken
    std::deque<Block> queue_;
    unsigned idle_ = 0;
    bool closing_ = false;
    bool abandoned_ = false;
    std::vector<Place> blockPlaces_; // each block's writer and first page
    std::vector<std::size_t> blockSizes_;
    std::vector<DrawnPage> spare_; // written pages, emptied
    std::vector<std::unique_ptr<Writer>> writers_;
    std::vector<std::thread> threads_;

    std::vector<std::string> parts_;
    std::vector<PdfPartText> texts_;
    std::vector<Place> places_;
};

} // namespace marlinde
