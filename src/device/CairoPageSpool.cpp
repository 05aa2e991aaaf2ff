/*
 * Gathers finished pages into blocks and passes them through a bounded queue to writer threads,
 * each of which draws into a PDF held in its own memory. Blocks may be written in any order, so
 * each one's index, writer and first page are recorded, and the end of the job turns these into a
 * list in page order. The mutex guards the queue, the counters and those records, while a writer's
 * Cairo objects are used outside it by the one thread that owns them. Pages are added first, then
 * the spool is finished or abandoned.
 */
#include "device/CairoPageSpool.h"

#include "device/CairoFonts.h"

#include <cairo-pdf.h>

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

} // namespace

// One part document and the Cairo objects that write it, used by one thread.
struct PageSpool::Writer {
    std::string pdf;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    CairoRenderFaces* faces = nullptr;
    std::map<std::pair<const FontFace*, int>, cairo_scaled_font_t*> scaled;
    // Pages shown so far, so the next page drawn is number pages + 1 of this part.
    int pages = 0;
    bool failed = false;
    bool closed = false;
    bool closedOk = false;

    // Also covers an abandoned writer, whose thread leaves without finishing it: the Cairo objects
    // and the face set are still given back.
    ~Writer() { Finished(); }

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

    void Draw(const SpoolSheet& sheet, const DrawnPage& page) {
        if (failed)
            return;
        if (cr == nullptr && !Open(sheet)) {
            failed = true;
            return;
        }
        for (const GlyphRun& run : page.runs) {
            cairo_scaled_font_t* font = ScaledFont(run.face, run.pixels);
            if (font == nullptr) { // its face has gone: the page would lack text
                failed = true;
                return;
            }
            cairo_set_scaled_font(cr, font);
            cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
        }
        cairo_show_page(cr);
        ++pages;
        if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
            failed = true;
    }

    // The order matters: finishing the surface still reads the faces to embed them and appends to
    // `pdf`, so the status is read after it and the face set is released last, when another writer
    // may take it.
    bool Close() {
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
    // Threads start only on demand, so a document of one block uses a single writer.
    if (idle_ == 0 && threads_.size() < maxWriters_) {
        writers_.push_back(std::make_unique<Writer>());
        Writer* writer = writers_.back().get();
        const int id = static_cast<int>(writers_.size() - 1);
        // Counted before the thread runs, to match the decrement in Run when it takes a block.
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
            blockPlaces_[next.index] =
                Place{static_cast<int>(writers_.size() - 1), writer.pages + 1};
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
        // Closing alone does not end the loop: blocks still queued are written first.
        if (abandoned_ || queue_.empty())
            break;
        Block block = std::move(queue_.front());
        queue_.pop_front();
        --idle_;
        // Noted before drawing raises the count: a writer with 8 pages done records page 9.
        blockPlaces_[block.index] = Place{id, writer.pages + 1};
        lock.unlock();
        space_.notify_one();
        for (const DrawnPage& page : block.pages)
            writer.Draw(sheet_, page);
        lock.lock();
        ++idle_;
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
    // Maps writer numbers to part numbers, as a writer without pages gives no part: if only
    // writers 0 and 2 wrote, this holds 0, -1, 1.
    std::vector<int> partOf(writers_.size(), -1);
    for (std::size_t i = 0; i < writers_.size(); ++i) {
        Writer& writer = *writers_[i];
        const bool wrote = writer.pages > 0;
        // Finished() stands first so that it runs even after an earlier failure; the PDF is
        // complete only then and can be moved out.
        ok = writer.Finished() && ok;
        if (wrote) {
            partOf[i] = static_cast<int>(parts_.size());
            parts_.push_back(std::move(writer.pdf));
        }
    }
    writers_.clear();
    for (std::size_t b = 0; b < blockSizes_.size(); ++b) {
        const Place first = blockPlaces_[b];
        if (first.page < 1 || partOf[static_cast<std::size_t>(first.part)] < 0)
            return false;
        // A block of 3 pages starting at page 9 of a part yields pages 9, 10 and 11 there.
        for (std::size_t k = 0; k < blockSizes_[b]; ++k)
            places_.push_back(Place{partOf[static_cast<std::size_t>(first.part)],
                                    first.page + static_cast<int>(k)});
    }
    return ok;
}

void PageSpool::Abandon() {
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        queue_.clear();
    }
    // Joins the threads before the writers they refer to are destroyed; a block already being
    // drawn is completed first.
    Stop();
    writers_.clear();
    parts_.clear();
    places_.clear();
}

} // namespace marlinde
