#include "device/CairoPrintDevice.h"

#include "app/MessageId.h"
#include "device/CairoFonts.h"
#include "print/PrintText.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace marlinde {

namespace {

constexpr double kPointsPerPixel = 72.0 / CairoPrintDevice::kPixelsPerInch;

int Pixels(double points) {
    return static_cast<int>(std::lround(points / kPointsPerPixel));
}

int Round64(std::int64_t v) {
    return static_cast<int>(v >= 0 ? (v + 32) >> 6 : -((-v + 32) >> 6));
}

// The characters of a text: UTF-8 where it is valid UTF-8, else Latin-1.
template <typename F>
void ForEachChar(std::string_view text, F&& f) {
    if (!IsValidUtf8(text)) {
        for (unsigned char c : text)
            f(static_cast<char32_t>(c));
        return;
    }
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < n && i + k < text.size(); ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        f(c);
        i += static_cast<std::size_t>(n);
    }
}

// Text for the PDF's own strings (title, outline): UTF-8.
std::string AsUtf8(std::string_view text) {
    if (IsValidUtf8(text))
        return std::string(text);
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The step ids the print engine reports; the destination's own id wins.
constexpr int kEndPageFailed = Id(MessageId::EndPageFailed);

} // namespace

struct CairoPrintDevice::Run {
    std::vector<cairo_glyph_t> glyphs;
    FontFace* face = nullptr;
    int pixels = 0;
};

CairoPrintDevice::CairoPrintDevice(const PaperLayout& paper,
                                   std::unique_ptr<PdfDestination> destination)
    : paper_(paper), destination_(std::move(destination)), fonts_(CairoFonts::Shared()),
      run_(std::make_unique<Run>()) {
    // A sheet from a page set-up may be anything: held to what a PDF can be.
    if (!std::isfinite(paper_.width) || paper_.width < 72 || paper_.width > 14400)
        paper_.width = PaperLayout{}.width;
    if (!std::isfinite(paper_.height) || paper_.height < 72 || paper_.height > 14400)
        paper_.height = PaperLayout{}.height;
    area_ = PrintableArea(Pixels(paper_.width), Pixels(paper_.height), kPixelsPerInch,
                          kPixelsPerInch, paper_.margins);
    SelectSystemFont();
}

CairoPrintDevice::~CairoPrintDevice() {
    Close();
}

void CairoPrintDevice::Close() {
    run_->glyphs.clear();
    run_->face = nullptr;
    for (auto& [key, font] : scaled_)
        cairo_scaled_font_destroy(font);
    scaled_.clear();
    if (cr_ != nullptr)
        cairo_destroy(cr_);
    if (surface_ != nullptr)
        cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
    inPage_ = false;
    pdf_.clear();
    pdf_.shrink_to_fit();
    links_.clear();
    outline_.clear();
}

void CairoPrintDevice::SelectFont(const DeviceFont& font) {
    if (hasSelected_ && font == selected_)
        return;
    selected_ = font;
    hasSelected_ = true;
    face_ = fonts_.Face(font);
    pixels_ = CairoFonts::PixelSize(font.height, kPixelsPerInch);
    if (face_ != nullptr) {
        metrics_ = face_->Metrics(pixels_);
        ascent_ = face_->Ascent(pixels_);
    } else { // no font installed: nothing is drawn, the layout still works
        metrics_ = FontMetrics{std::max(1, pixels_ * 6 / 10), pixels_, 0};
        ascent_ = pixels_ * 8 / 10;
    }
}

void CairoPrintDevice::SelectSystemFont() {
    // The platform's user-interface font: a sans face at 9 points.
    SelectFont(DeviceFont{"Sans", -(9 * kPixelsPerInch / 72), 400, false});
    hasSelected_ = false;
}

void CairoPrintDevice::Shape(std::string_view text, std::vector<Glyph>& glyphs) const {
    glyphs.clear();
    if (face_ == nullptr)
        return;
    ForEachChar(text, [&](char32_t c) {
        FontFace* face = face_;
        unsigned index = face->GlyphIndex(c);
        if (index == 0 && c >= 0x20) {
            if (FontFace* other = fonts_.Fallback(selected_, c)) {
                face = other;
                index = other->GlyphIndex(c);
            }
        }
        glyphs.push_back(Glyph{face, index, face->Advance64(index, pixels_)});
    });
}

int CairoPrintDevice::TextExtent(std::string_view text) const {
    Shape(text, glyphs_);
    std::int64_t total = 0;
    for (const Glyph& g : glyphs_)
        total += g.advance64;
    return Round64(total);
}

void CairoPrintDevice::DrawText(int x, int y, std::string_view text) {
    if (!inPage_ || cr_ == nullptr)
        return;
    Shape(text, glyphs_);
    const double baseline = static_cast<double>(y) + ascent_;
    std::int64_t at = 0;
    for (const Glyph& g : glyphs_) {
        // Glyphs of one face and size gather into one run until another face
        // or size is drawn: a run costs Cairo far more than a glyph in it.
        if (g.face != run_->face || pixels_ != run_->pixels) {
            FlushRun();
            run_->face = g.face;
            run_->pixels = pixels_;
        }
        // A blank draws nothing: it only moves the next glyph on.
        if (g.index != g.face->GlyphIndex(U' '))
            run_->glyphs.push_back(
                cairo_glyph_t{g.index, x + static_cast<double>(at) / 64.0, baseline});
        at += g.advance64;
    }
}

void CairoPrintDevice::FlushRun() {
    std::vector<cairo_glyph_t>& glyphs = run_->glyphs;
    if (!glyphs.empty() && cr_ != nullptr) {
        cairo_set_scaled_font(cr_, ScaledFont(run_->face, run_->pixels));
        cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    glyphs.clear();
}

cairo_scaled_font_t* CairoPrintDevice::ScaledFont(FontFace* face, int pixels) {
    const auto key = std::make_pair(face, pixels);
    if (auto it = scaled_.find(key); it != scaled_.end())
        return it->second;
    cairo_matrix_t size, ctm;
    cairo_matrix_init_scale(&size, pixels, pixels);
    cairo_get_matrix(cr_, &ctm);
    ctm.x0 = ctm.y0 = 0; // a scaled font knows no translation
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_get_font_options(cr_, options);
    cairo_scaled_font_t* font = cairo_scaled_font_create(face->CairoFace(), &size, &ctm, options);
    cairo_font_options_destroy(options);
    scaled_.emplace(key, font);
    return font;
}

void CairoPrintDevice::SetTitle(std::string_view title) {
    title_ = AsUtf8(title);
}

bool CairoPrintDevice::StartDocument(std::string_view name) {
    if (cr_ != nullptr)
        return false;
    failure_ = destination_->Prepare();
    if (failure_ == PdfDestination::kDeclined) {
        failure_ = 0;
        return false;
    }
    if (failure_ != 0) {
        if (reportFailure)
            reportFailure(failure_, FailureDetail());
        return SetFailure(failure_, destination_->Name());
    }
    jobName_ = AsUtf8(name);
    pages_ = 0;
    surface_ = cairo_pdf_surface_create_for_stream(Append, &pdf_, paper_.width, paper_.height);
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        Close();
        return false;
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE,
                                   (title_.empty() ? jobName_ : title_).c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Marlinde");
    cr_ = cairo_create(surface_);
    // Device pixels from the top left of the printable area.
    cairo_scale(cr_, kPointsPerPixel, kPointsPerPixel);
    cairo_translate(cr_, area_.left, area_.top);
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_font_options_t* options = cairo_font_options_create();
    // Glyphs go where the layout puts them, not to a rasteriser's grid.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        Close();
        return false;
    }
    return true;
}

bool CairoPrintDevice::StartPage() {
    if (cr_ == nullptr || inPage_)
        return false;
    ++pages_;
    inPage_ = true;
    return true;
}

bool CairoPrintDevice::EndPage() {
    if (!inPage_)
        return false;
    inPage_ = false;
    FlushRun();
    cairo_show_page(cr_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
        return false;
    return KeepGoing();
}

bool CairoPrintDevice::EndDocument() {
    if (cr_ == nullptr || inPage_)
        return false;
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    const bool finished = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    // Complete: Cairo said so, and the file ends with its trailer.
    static constexpr std::string_view kTrailer = "%%EOF\n";
    bool ok = finished && pages_ > 0 && pdf_.size() > kTrailer.size() &&
              std::string_view(pdf_).substr(pdf_.size() - kTrailer.size()) == kTrailer;
    if (ok && !links_.empty()) {
        std::vector<PdfLink> links;
        for (const Link& l : links_) {
            const double x0 = (area_.left + l.x) * kPointsPerPixel;
            const double top = paper_.height - (area_.top + l.y) * kPointsPerPixel;
            links.push_back(PdfLink{l.page, x0, top - l.height * kPointsPerPixel,
                                    x0 + l.width * kPointsPerPixel, top, l.target});
        }
        ok = AddPdfLinks(pdf_, links);
    }
    failure_ = ok ? destination_->Deliver(pdf_, jobName_) : kEndPageFailed;
    if (failure_ != 0) {
        destination_->Abandon();
        if (reportFailure)
            reportFailure(failure_, FailureDetail());
        if (ok)
            SetFailure(failure_, destination_->Name());
    }
    Close();
    return failure_ == 0;
}

void CairoPrintDevice::AbortDocument() {
    // What was drawn of an aborted document is thrown away, never delivered.
    if (cr_ != nullptr)
        destination_->Abandon();
    Close();
}

void CairoPrintDevice::AddBookmark(int level, std::string_view title) {
    if (surface_ == nullptr || pages_ == 0)
        return;
    level = std::clamp(level, 0, static_cast<int>(outline_.size()));
    const int parent = level == 0 ? CAIRO_PDF_OUTLINE_ROOT : outline_[level - 1];
    const std::string destination = "page=" + std::to_string(pages_);
    const int id =
        cairo_pdf_surface_add_outline(surface_, parent, AsUtf8(title).c_str(), destination.c_str(),
                                      static_cast<cairo_pdf_outline_flags_t>(0));
    outline_.resize(static_cast<std::size_t>(level));
    outline_.push_back(id);
}

void CairoPrintDevice::AddLink(int x, int y, int width, int height, int page) {
    if (surface_ == nullptr || !inPage_ || page < 1)
        return;
    links_.push_back(Link{pages_, x, y, width, height, page});
}

std::string CairoPrintDevice::FailureDetail() const {
    return destination_->FailureDetail();
}

} // namespace marlinde
