#include "device/CairoPageSpool.h"

#include "device/CairoFonts.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <libdeflate.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <system_error>
#include <utility>

namespace marlinde {

namespace {

// Cairo keeps the address of the string as `closure` until the surface is finished, so the string
// must not move. Writers are held by pointer for this: growth of writers_ leaves them in place.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A number for a content stream: at most three decimals, none needless.
void AppendNumber(std::string& out, double value) {
    char buffer[40];
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    if (error != std::errc()) {
        out += '0';
        return;
    }
    char* last = end;
    while (last > buffer && last[-1] == '0')
        --last;
    if (last > buffer && last[-1] == '.')
        --last;
    if (last == buffer || (last == buffer + 2 && buffer[0] == '-' && buffer[1] == '0') ||
        (last == buffer + 1 && buffer[0] == '-'))
        out += '0';
    else
        out.append(buffer, last);
}

void AppendInteger(std::string& out, long value) {
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, end);
}

// Key glyphs: one to a line, so that what Cairo writes for each line is the
// code of one glyph. Sizes in device pixels.
constexpr int kKeyPixels = 20;
constexpr int kKeyLine = 40;

// libdeflate's fastest level: a page's text still shrinks to about a third
// (smaller than zlib's fastest, in less time), and the slower levels cost
// more than everything else a page takes.
constexpr int kDeflateLevel = 1;

// How the text of a page is written without Cairo: for each glyph of a face,
// the font resource Cairo put it in and its code there, learnt from a page
// of key glyphs that Cairo wrote in the same part; and its width in the
// font's units per thousand, as the font's widths say.
struct GlyphCode {
    enum State : std::uint8_t { kUnknown, kKnown, kInvisible, kCairoOnly };
    State state = kUnknown;
    std::uint8_t length = 0;
    std::int16_t font = -1;
    char bytes[4] = {};
    std::int32_t width = 0;
};

} // namespace

// One part document and the Cairo objects that write it, used by one thread.
struct PageSpool::Writer {
    std::string pdf;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    CairoRenderFaces* faces = nullptr;
    std::map<std::pair<const FontFace*, int>, cairo_scaled_font_t*> scaled;
    int pages = 0;                   // drawn by Cairo: key glyphs and pages it alone can draw
    std::vector<PdfPagePlace> drawn; // each page handed in, in order
    PdfPartText text;
    std::map<std::string, int> fontIndex; // of text.fonts
    std::map<const FontFace*, std::vector<GlyphCode>> codes;
    bool ownText = true; // false once a page of key glyphs could not be read
    std::string content;
    DrawnPage expanded; // the page being written, as glyph runs
    std::vector<std::pair<const FontFace*, unsigned>> pending;
    libdeflate_compressor* zip = nullptr;
    bool failed = false;
    bool closed = false;
    bool closedOk = false;

    ~Writer() {
        Finished();
        if (zip != nullptr)
            libdeflate_free_compressor(zip);
    }

    // Finishes the part once; false when Cairo failed on it.
    bool Finished() {
        if (!closed) {
            closedOk = Close();
            closed = true;
        }
        return closedOk;
    }

    bool Open(const SpoolSheet& sheet) {
        surface = cairo_pdf_surface_create_for_stream(Append, &pdf, sheet.width, sheet.height);
        cr = cairo_create(surface);
        // Device pixels from the top left of the printable area.
        cairo_scale(cr, sheet.pointsPerPixel, sheet.pointsPerPixel);
        // Comes after the scale, so left and top count in device pixels: at 0.12 points per pixel
        // a left of 150 moves the origin 18 points.
        cairo_translate(cr, sheet.left, sheet.top);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_font_options_t* options = cairo_font_options_create();
        // Glyphs go where the layout puts them, not to a rasteriser's grid.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr, options);
        cairo_font_options_destroy(options);
        faces = &CairoRenderFaces::Acquire();
        return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    }

    // Kept per face and size for the life of the part. A font that Cairo fails to make is not null
    // but carries an error, which passes to `cr` and is seen at the end of Draw.
    cairo_scaled_font_t* ScaledFont(const FontFace* face, int pixels) {
        const auto key = std::make_pair(face, pixels);
        if (auto it = scaled.find(key); it != scaled.end())
            return it->second;
        cairo_font_face_t* cairoFace = faces->Face(*face);
        if (cairoFace == nullptr)
            return nullptr;
        cairo_matrix_t size, ctm;
        cairo_matrix_init_scale(&size, pixels, pixels);
        // Cairo expects a scaled font's matrix to match that of the context it is set on, apart
        // from translation.
        cairo_get_matrix(cr, &ctm);
        ctm.x0 = ctm.y0 = 0; // a scaled font knows no translation
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_get_font_options(cr, options);
        cairo_scaled_font_t* font = cairo_scaled_font_create(cairoFace, &size, &ctm, options);
        cairo_font_options_destroy(options);
        scaled.emplace(key, font);
        return font;
    }

    void Draw(const SpoolSheet& sheet, const DrawnPage& laidOut) {
        if (failed)
            return;
        if (cr == nullptr && !Open(sheet)) {
            failed = true;
            return;
        }
        Expand(laidOut);
        const DrawnPage& page = expanded;
        if (ownText && Learn(sheet, page)) {
            WriteOwn(sheet, page);
            return;
        }
        if (failed)
            return;
        DrawWithCairo(page);
        drawn.push_back(PdfPagePlace{0, pages, false});
    }

    // The page's texts as glyph runs: the ASCII ones made glyphs here, off
    // the layout's thread. Glyphs of one face and size gather into one run
    // until another face or size is drawn: a run costs Cairo far more than a
    // glyph.
    void Expand(const DrawnPage& page) {
        expanded.Clear();
        std::vector<cairo_glyph_t>& glyphs = expanded.glyphs;
        glyphs.reserve(page.bytes.size() + page.glyphs.size());
        GlyphRun* run = nullptr;
        auto add = [&](const FontFace* face, int pixels, const cairo_glyph_t& glyph) {
            if (run == nullptr || run->face != face || run->pixels != pixels) {
                expanded.runs.push_back(GlyphRun{face, pixels, glyphs.size(), 0});
                run = &expanded.runs.back();
            }
            glyphs.push_back(glyph);
            ++run->count;
        };
        for (const DrawnText& text : page.texts) {
            if (text.ascii == nullptr) {
                for (std::size_t r = text.first; r < text.first + text.count; ++r)
                    for (const cairo_glyph_t& g : page.Of(page.runs[r]))
                        add(page.runs[r].face, page.runs[r].pixels, g);
                continue;
            }
            const AsciiGlyphs& ascii = *text.ascii;
            std::int64_t at = 0;
            for (std::size_t i = text.first; i < text.first + text.count; ++i) {
                const AsciiGlyphs::Glyph& g =
                    ascii.glyphs[static_cast<unsigned char>(page.bytes[i]) & 0x7F];
                // A blank draws nothing: it only moves the next glyph on.
                if (!g.blank)
                    add(g.face, ascii.pixels,
                        cairo_glyph_t{g.index, text.x + static_cast<double>(at) * (1.0 / 64),
                                      text.baseline});
                at += g.advance64;
            }
        }
    }

    GlyphCode& CodeOf(const FontFace* face, unsigned index) {
        std::vector<GlyphCode>& known = codes[face];
        if (known.size() <= index)
            known.resize(index + 1);
        return known[index];
    }

    // Whether every glyph of the page has a code; draws the key glyphs of
    // those not yet seen in this part first.
    bool Learn(const SpoolSheet& sheet, const DrawnPage& page) {
        pending.clear();
        for (const GlyphRun& run : page.runs) {
            // Made-up bold or slant is Cairo's to draw.
            if (run.face->source().synthesizeBold || run.face->source().synthesizeItalic)
                return false;
            std::vector<GlyphCode>* known = &codes[run.face];
            for (const cairo_glyph_t& g : page.Of(run)) {
                if (known->size() <= g.index)
                    known->resize(g.index + 1);
                GlyphCode& code = (*known)[g.index];
                if (code.state == GlyphCode::kCairoOnly)
                    return false;
                if (code.state == GlyphCode::kUnknown) {
                    pending.emplace_back(run.face, static_cast<unsigned>(g.index));
                    code.state = GlyphCode::kKnown; // asked for once
                    code.font = -2;
                }
            }
        }
        if (pending.empty())
            return true;
        if (!DrawKeys(sheet)) {
            ownText = false;
            return false;
        }
        for (const auto& [face, index] : pending)
            if (CodeOf(face, index).state == GlyphCode::kCairoOnly)
                return false;
        return true;
    }

    bool DrawKeys(const SpoolSheet& sheet) {
        const double pixelsDown = sheet.height / sheet.pointsPerPixel - sheet.top;
        const auto rows =
            static_cast<std::size_t>(std::max(1.0, std::floor(pixelsDown / kKeyLine) - 3));
        for (std::size_t first = 0; first < pending.size(); first += rows) {
            const std::size_t count = std::min(rows, pending.size() - first);
            const std::size_t before = pdf.size();
            for (std::size_t i = 0; i < count; ++i) {
                const auto& [face, index] = pending[first + i];
                cairo_scaled_font_t* font = ScaledFont(face, kKeyPixels);
                if (font == nullptr) {
                    failed = true;
                    return false;
                }
                cairo_set_scaled_font(cr, font);
                const cairo_glyph_t glyph{index, 0, static_cast<double>(kKeyLine * (i + 2))};
                cairo_show_glyphs(cr, &glyph, 1);
            }
            cairo_show_page(cr);
            ++pages;
            if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
                failed = true;
                return false;
            }
            KeyPageText key;
            auto lineOf = [&](double y) {
                return static_cast<int>(
                           std::lround((y / sheet.pointsPerPixel - sheet.top) / kKeyLine)) -
                       2;
            };
            if (!ReadKeyPage(pdf, before, lineOf, key))
                return false;
            for (const auto& [name, object] : key.fonts) {
                auto [it, added] = fontIndex.emplace(name, static_cast<int>(text.fonts.size()));
                if (added)
                    text.fonts.emplace_back(name, object);
                else if (text.fonts[static_cast<std::size_t>(it->second)].second != object)
                    return false;
            }
            for (std::size_t i = 0; i < count; ++i) {
                const auto& [face, index] = pending[first + i];
                GlyphCode& code = CodeOf(face, index);
                auto line = key.lines.find(static_cast<int>(i));
                if (line != key.lines.end()) {
                    auto font = fontIndex.find(line->second.first);
                    const std::string& bytes = line->second.second;
                    if (font == fontIndex.end() || bytes.empty() ||
                        bytes.size() > sizeof code.bytes)
                        return false;
                    code.state = GlyphCode::kKnown;
                    code.font = static_cast<std::int16_t>(font->second);
                    code.length = static_cast<std::uint8_t>(bytes.size());
                    std::copy(bytes.begin(), bytes.end(), code.bytes);
                    code.width = Width(face, index);
                    continue;
                }
                // Nothing written for it: a glyph without ink draws nothing
                // here either; anything else Cairo drew some other way.
                cairo_text_extents_t extents;
                const cairo_glyph_t glyph{index, 0, 0};
                cairo_scaled_font_glyph_extents(ScaledFont(face, kKeyPixels), &glyph, 1, &extents);
                code.state = extents.width == 0 || extents.height == 0 ? GlyphCode::kInvisible
                                                                       : GlyphCode::kCairoOnly;
            }
        }
        return true;
    }

    // The glyph's width as Cairo writes it in the font's widths: the advance
    // in thousandths of the em, cut to a whole number.
    std::int32_t Width(const FontFace* face, unsigned index) {
        cairo_scaled_font_t* font = ScaledFont(face, kKeyPixels);
        FT_Face ft = font != nullptr ? cairo_ft_scaled_font_lock_face(font) : nullptr;
        if (ft == nullptr)
            return 0;
        FT_Fixed advance = 0;
        std::int32_t width = 0;
        if (FT_Get_Advance(ft, index, FT_LOAD_NO_SCALE, &advance) == 0 && ft->units_per_EM > 0)
            width =
                static_cast<std::int32_t>(static_cast<double>(advance) / ft->units_per_EM * 1000.0);
        cairo_ft_scaled_font_unlock_face(font);
        return width;
    }

    // The page's text as Cairo would write it: a text matrix where a line
    // starts, the glyphs' codes in strings, and a shift in thousandths of
    // the em where a glyph is not where the one before it left off.
    void WriteOwn(const SpoolSheet& sheet, const DrawnPage& page) {
        const double ppp = sheet.pointsPerPixel;
        content.clear();
        content += "1 0 0 -1 0 ";
        AppendNumber(content, sheet.height);
        content += " cm\nBT\n";
        int font = -1;
        double size = 0, lineY = 0, nextX = 0;
        bool open = false;
        std::vector<int> fonts;
        auto close = [&] {
            if (open)
                content += ")]TJ\n";
            open = false;
        };
        for (const GlyphRun& run : page.runs) {
            const std::vector<GlyphCode>& known = codes[run.face];
            const double runSize = run.pixels * ppp;
            for (const cairo_glyph_t& g : page.Of(run)) {
                const GlyphCode& code = known[g.index];
                if (code.state != GlyphCode::kKnown)
                    continue;
                const double x = (sheet.left + g.x) * ppp;
                const double y = (sheet.top + g.y) * ppp;
                if (!open || code.font != font || runSize != size || g.y != lineY) {
                    close();
                    AppendNumber(content, runSize);
                    content += " 0 0 ";
                    AppendNumber(content, -runSize);
                    content += ' ';
                    AppendNumber(content, x);
                    content += ' ';
                    AppendNumber(content, y);
                    content += " Tm\n";
                    if (code.font != font) {
                        font = code.font;
                        content += text.fonts[static_cast<std::size_t>(font)].first;
                        content += " 1 Tf\n";
                        if (std::find(fonts.begin(), fonts.end(), font) == fonts.end())
                            fonts.push_back(font);
                    }
                    size = runSize;
                    lineY = g.y;
                    nextX = x;
                    content += "[(";
                    open = true;
                } else if (const long shift = std::lround((nextX - x) * 1000 / size); shift != 0) {
                    content += ')';
                    AppendInteger(content, shift);
                    content += '(';
                    nextX -= static_cast<double>(shift) * size / 1000;
                }
                for (std::uint8_t i = 0; i < code.length; ++i) {
                    const auto b = static_cast<unsigned char>(code.bytes[i]);
                    if (b == '(' || b == ')' || b == '\\') {
                        content += '\\';
                        content += static_cast<char>(b);
                    } else if (b < 0x20 || b >= 0x7F) {
                        content += '\\';
                        content += static_cast<char>('0' + (b >> 6));
                        content += static_cast<char>('0' + ((b >> 3) & 7));
                        content += static_cast<char>('0' + (b & 7));
                    } else {
                        content += static_cast<char>(b);
                    }
                }
                nextX += code.width * size / 1000;
            }
        }
        close();
        content += "ET\n";
        PdfOwnPage own;
        if (!Deflate(content, own.content)) {
            failed = true;
            return;
        }
        own.fonts = std::move(fonts);
        text.pages.push_back(std::move(own));
        drawn.push_back(PdfPagePlace{0, static_cast<int>(text.pages.size()), true});
    }

    // One compressor for the part: setting one up costs more than a page.
    bool Deflate(const std::string& in, std::string& out) {
        if (zip == nullptr && (zip = libdeflate_alloc_compressor(kDeflateLevel)) == nullptr)
            return false;
        out.resize(libdeflate_zlib_compress_bound(zip, in.size()));
        const std::size_t size =
            libdeflate_zlib_compress(zip, in.data(), in.size(), out.data(), out.size());
        out.resize(size);
        return size > 0;
    }

    void DrawWithCairo(const DrawnPage& page) {
        for (const GlyphRun& run : page.runs) {
            cairo_scaled_font_t* font = ScaledFont(run.face, run.pixels);
            if (font == nullptr) { // its face has gone: the page would lack text
                failed = true;
                return;
            }
            cairo_set_scaled_font(cr, font);
            cairo_show_glyphs(cr, page.glyphs.data() + run.first, static_cast<int>(run.count));
        }
        cairo_show_page(cr);
        ++pages;
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            failed = true;
    }

    bool Close() {
        // The pages written here need the part to be a document.
        if (cr != nullptr && pages == 0 && !text.pages.empty()) {
            cairo_show_page(cr);
            ++pages;
        }
        for (auto& [key, font] : scaled)
            cairo_scaled_font_destroy(font);
        scaled.clear();
        if (cr != nullptr)
            cairo_destroy(cr);
        cr = nullptr;
        bool ok = !failed;
        if (surface != nullptr) {
            cairo_surface_finish(surface);
            ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
            cairo_surface_destroy(surface);
            surface = nullptr;
        }
        if (faces != nullptr)
            faces->Release();
        faces = nullptr;
        return ok;
    }
};

// At least one writer, as a limit of 0 would make the queue's bound 0 and Queue would wait
// forever.
PageSpool::PageSpool(const SpoolSheet& sheet, unsigned maxWriters)
    : sheet_(sheet), maxWriters_(maxWriters == 0 ? 1 : maxWriters) {}

PageSpool::~PageSpool() {
    Abandon();
}

DrawnPage PageSpool::Blank() {
    std::lock_guard lock(mutex_);
    if (spare_.empty())
        return DrawnPage{};
    DrawnPage page = std::move(spare_.back());
    spare_.pop_back();
    return page;
}

void PageSpool::Add(DrawnPage page) {
    filling_.pages.push_back(std::move(page));
    if (filling_.pages.size() == kPagesPerBlock) {
        Block block = std::move(filling_);
        filling_ = Block{};
        filling_.index = block.index + 1;
        Queue(std::move(block));
    }
}

void PageSpool::Queue(Block block) {
    std::unique_lock lock(mutex_);
    // Pages wait in memory only so far ahead of the writers.
    space_.wait(lock, [&] { return queue_.size() < 2 * maxWriters_ || abandoned_; });
    if (abandoned_)
        return;
    if (blockPlaces_.size() <= block.index) {
        blockPlaces_.resize(block.index + 1);
        blockSizes_.resize(block.index + 1);
    }
    blockSizes_[block.index] = block.pages.size();
    queue_.push_back(std::move(block));
    if (idle_ == 0 && threads_.size() < maxWriters_) {
        writers_.push_back(std::make_unique<Writer>());
        Writer* writer = writers_.back().get();
        const int id = static_cast<int>(writers_.size() - 1);
        ++idle_;
        try {
            threads_.emplace_back([this, writer, id] { Run(*writer, id); });
        } catch (const std::system_error&) {
            --idle_; // no thread to be had: the writers there are go on
            writers_.pop_back();
        }
    }
    if (threads_.empty()) {
        // Not even one thread: this one writes.
        writers_.push_back(std::make_unique<Writer>());
        Writer& writer = *writers_.back();
        while (!queue_.empty()) {
            Block next = std::move(queue_.front());
            queue_.pop_front();
            blockPlaces_[next.index] = Place{static_cast<int>(writers_.size() - 1),
                                             static_cast<int>(writer.drawn.size()) + 1};
            for (const DrawnPage& page : next.pages)
                writer.Draw(sheet_, page);
        }
        return;
    }
    lock.unlock();
    work_.notify_one();
}

void PageSpool::Run(Writer& writer, int id) {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return !queue_.empty() || closing_ || abandoned_; });
        if (abandoned_ || queue_.empty())
            break;
        Block block = std::move(queue_.front());
        queue_.pop_front();
        --idle_;
        blockPlaces_[block.index] = Place{id, static_cast<int>(writer.drawn.size()) + 1};
        lock.unlock();
        space_.notify_one();
        for (DrawnPage& page : block.pages) {
            writer.Draw(sheet_, page);
            page.Clear();
        }
        lock.lock();
        ++idle_;
        // The layout draws the next pages on these: no room to find again.
        for (DrawnPage& page : block.pages)
            if (spare_.size() < 4 * kPagesPerBlock * maxWriters_)
                spare_.push_back(std::move(page));
    }
    const bool finish = !abandoned_;
    lock.unlock();
    // Cairo writes the fonts and the rest of the part when it is finished:
    // that too is done here, beside the other writers.
    if (finish)
        writer.Finished();
}

void PageSpool::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a writer about to sleep cannot miss the wake-up.
        closing_ = true;
    }
    work_.notify_all();
    space_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

bool PageSpool::Finish() {
    if (!filling_.pages.empty()) {
        Block block = std::move(filling_);
        filling_ = Block{};
        Queue(std::move(block));
    }
    Stop();
    if (abandoned_)
        return false;
    bool ok = true;
    std::vector<int> partOf(writers_.size(), -1);
    for (std::size_t i = 0; i < writers_.size(); ++i) {
        Writer& writer = *writers_[i];
        ok = writer.Finished() && ok;
        if (writer.pages > 0) {
            partOf[i] = static_cast<int>(parts_.size());
            parts_.push_back(std::move(writer.pdf));
            writer.text.width = sheet_.width;
            writer.text.height = sheet_.height;
            texts_.push_back(std::move(writer.text));
        }
    }
    for (std::size_t b = 0; b < blockSizes_.size(); ++b) {
        const Place first = blockPlaces_[b];
        if (first.page < 1 || first.part < 0 ||
            static_cast<std::size_t>(first.part) >= writers_.size() ||
            partOf[static_cast<std::size_t>(first.part)] < 0)
            return false;
        const std::vector<Place>& drawn = writers_[static_cast<std::size_t>(first.part)]->drawn;
        for (std::size_t k = 0; k < blockSizes_[b]; ++k) {
            const std::size_t at = static_cast<std::size_t>(first.page - 1) + k;
            if (at >= drawn.size())
                return false;
            places_.push_back(
                Place{partOf[static_cast<std::size_t>(first.part)], drawn[at].page, drawn[at].own});
        }
    }
    writers_.clear();
    return ok;
}

void PageSpool::Abandon() {
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        queue_.clear();
    }
    Stop();
    writers_.clear();
    parts_.clear();
    texts_.clear();
    places_.clear();
}

} // namespace marlinde
