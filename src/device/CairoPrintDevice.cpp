#include "device/CairoPrintDevice.h"

#include "app/MessageId.h"
#include "device/CairoFonts.h"
#include "device/CairoPageSpool.h"
#include "print/PrintText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <thread>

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

// The step ids the print engine reports; the destination's own id wins.
constexpr int kEndPageFailed = Id(MessageId::EndPageFailed);

} // namespace

CairoPrintDevice::CairoPrintDevice(const PaperLayout& paper,
                                   std::unique_ptr<PdfDestination> destination)
    : paper_(paper), destination_(std::move(destination)), fonts_(CairoFonts::Shared()) {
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

unsigned CairoPrintDevice::Writers() {
    // The layout keeps one processor busy; Cairo gets up to eight more (each
    // part embeds its own subsets of the faces, so more would mostly add bytes).
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp(processors > 1 ? processors - 1 : 1u, 1u, 8u);
}

void CairoPrintDevice::Close() {
    spool_.reset();
    retired_.clear();
    page_.reset();
    inPage_ = false;
    pdf_.clear();
    pdf_.shrink_to_fit();
    links_.clear();
    outline_.clear();
    outlineDepth_ = 0;
}

// A font as selected before: its face, size and metrics, and the glyphs of
// the ASCII characters in it.
struct CairoPrintDevice::Selection {
    DeviceFont font;
    FontFace* face = nullptr;
    int pixels = 0;
    FontMetrics metrics;
    int ascent = 0;
    AsciiGlyphs ascii;
};

void CairoPrintDevice::SelectFont(const DeviceFont& font) {
    if (selection_ != nullptr && font == selection_->font)
        return;
    // A page selects the same few fonts for every line: each is looked up once.
    selection_ = nullptr;
    for (const auto& known : selections_)
        if (known->font == font)
            selection_ = known.get();
    if (selection_ == nullptr) {
        if (selections_.size() >= 32) { // not a set a page uses over and over
            if (spool_ != nullptr)
                retired_.push_back(std::move(selections_.front()));
            selections_.erase(selections_.begin());
        }
        auto made = std::make_unique<Selection>();
        made->font = font;
        made->face = fonts_.Face(font);
        made->pixels = CairoFonts::PixelSize(font.height, kPixelsPerInch);
        const int pixels = made->pixels;
        if (made->face != nullptr) {
            made->metrics = made->face->Metrics(pixels);
            made->ascent = made->face->Ascent(pixels);
        } else { // no font installed: nothing is drawn, the layout still works
            made->metrics = FontMetrics{std::max(1, pixels * 6 / 10), pixels, 0};
            made->ascent = pixels * 8 / 10;
        }
        selection_ = made.get();
        selections_.push_back(std::move(made));
        // Whole before any page uses it: the writers read it on their threads.
        face_ = selection_->face;
        pixels_ = selection_->pixels;
        selected_ = selection_->font;
        selection_->ascii.pixels = pixels_;
        if (face_ != nullptr)
            for (char32_t c = 0; c < 128; ++c)
                selection_->ascii.glyphs[c] = ShapeChar(c);
    }
    selected_ = selection_->font;
    face_ = selection_->face;
    pixels_ = selection_->pixels;
    metrics_ = selection_->metrics;
    ascent_ = selection_->ascent;
}

void CairoPrintDevice::SelectSystemFont() {
    // The platform's user-interface font: a sans face at 9 points.
    SelectFont(DeviceFont{"Sans", -(9 * kPixelsPerInch / 72), 400, false});
}

CairoPrintDevice::Glyph CairoPrintDevice::ShapeChar(char32_t c) const {
    FontFace* face = face_;
    unsigned index = face->GlyphIndex(c);
    if (index == 0 && c >= 0x20) {
        if (FontFace* other = fonts_.Fallback(selected_, c)) {
            face = other;
            index = other->GlyphIndex(c);
        }
    }
    return Glyph{face, index, face->Advance64(index, pixels_), index == face->GlyphIndex(U' ')};
}

bool CairoPrintDevice::IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void CairoPrintDevice::Shape(std::string_view text, std::vector<Glyph>& glyphs) const {
    glyphs.clear();
    if (face_ == nullptr)
        return;
    if (!IsAscii(text)) {
        ForEachChar(text, [&](char32_t c) { glyphs.push_back(ShapeChar(c)); });
        return;
    }
    for (char byte : text)
        glyphs.push_back(selection_->ascii.glyphs[static_cast<unsigned char>(byte)]);
}

int CairoPrintDevice::TextExtent(std::string_view text) const {
    std::int64_t total = 0;
    if (face_ != nullptr && IsAscii(text)) {
        for (char byte : text)
            total += selection_->ascii.glyphs[static_cast<unsigned char>(byte)].advance64;
        return Round64(total);
    }
    Shape(text, glyphs_);
    for (const Glyph& g : glyphs_)
        total += g.advance64;
    return Round64(total);
}

namespace {

// Adds a glyph at `at` (1/64 pixel) from x: a blank draws nothing, it only
// moves the next glyph on. Glyphs of one face and size gather into one run
// until another face or size is drawn: a run costs far more than a glyph.
template <typename G>
inline void Place(DrawnPage& page, GlyphRun*& run, const G& g, int pixels, int x, std::int64_t at,
                  double baseline) {
    if (g.blank)
        return;
    if (run == nullptr || run->face != g.face || run->pixels != pixels) {
        page.runs.push_back(GlyphRun{g.face, pixels, page.glyphs.size(), 0});
        run = &page.runs.back();
    }
    page.glyphs.push_back(
        cairo_glyph_t{g.index, x + static_cast<double>(at) * (1.0 / 64), baseline});
    ++run->count;
}

} // namespace

void CairoPrintDevice::DrawText(int x, int y, std::string_view text) {
    if (!inPage_ || page_ == nullptr || face_ == nullptr)
        return;
    const double baseline = static_cast<double>(y) + ascent_;
    DrawnPage& page = *page_;
    std::int64_t at = 0;
    if (IsAscii(text)) {
        // The common case, a line of ASCII: its glyphs are made on the
        // writer's thread.
        page.texts.push_back(
            DrawnText{&selection_->ascii, x, baseline, page.bytes.size(), text.size()});
        page.bytes.append(text);
        return;
    }
    const std::size_t firstRun = page.runs.size();
    GlyphRun* run = nullptr;
    Shape(text, glyphs_);
    for (const Glyph& g : glyphs_) {
        Place(page, run, g, pixels_, x, at, baseline);
        at += g.advance64;
    }
    page.texts.push_back(DrawnText{nullptr, x, baseline, firstRun, page.runs.size() - firstRun});
}

void CairoPrintDevice::SetTitle(std::string_view title) {
    title_ = AsUtf8(title);
}

bool CairoPrintDevice::StartDocument(std::string_view name) {
    if (spool_ != nullptr)
        return false;
    const PrepareOutcome prepared = destination_->Prepare();
    failure_ = prepared.IsMessage() ? Id(prepared.Message()) : 0;
    if (prepared.Declined())
        return false;
    if (failure_ != 0) {
        if (reportFailure)
            reportFailure(failure_, FailureDetail());
        return SetFailure(failure_, destination_->Name());
    }
    jobName_ = AsUtf8(name);
    pages_ = 0;
    spool_ = std::make_unique<PageSpool>(
        SpoolSheet{paper_.width, paper_.height, area_.left, area_.top, kPointsPerPixel}, Writers());
    return true;
}

bool CairoPrintDevice::StartPage() {
    if (spool_ == nullptr || inPage_)
        return false;
    ++pages_;
    inPage_ = true;
    page_ = std::make_unique<DrawnPage>(spool_->Blank());
    return true;
}

bool CairoPrintDevice::EndPage() {
    if (!inPage_)
        return false;
    inPage_ = false;
    spool_->Add(std::move(*page_));
    page_.reset();
    return KeepGoing();
}

bool CairoPrintDevice::EndDocument() {
    if (spool_ == nullptr || inPage_)
        return false;
    bool ok = spool_->Finish() && pages_ > 0;
    if (ok) {
        std::vector<PdfLink> links;
        for (const Link& l : links_) {
            const double x0 = (area_.left + l.x) * kPointsPerPixel;
            const double top = paper_.height - (area_.top + l.y) * kPointsPerPixel;
            links.push_back(PdfLink{l.page, x0, top - l.height * kPointsPerPixel,
                                    x0 + l.width * kPointsPerPixel, top, l.target});
        }
        ok = AssemblePdf(spool_->parts(), spool_->texts(), spool_->places(), outline_, links,
                         title_.empty() ? jobName_ : title_, pdf_);
    }
    spool_.reset();
    // Complete: every part finished, the pages joined, and the file ends
    // with its trailer.
    static constexpr std::string_view kTrailer = "%%EOF\n";
    ok = ok && pdf_.size() > kTrailer.size() &&
         std::string_view(pdf_).substr(pdf_.size() - kTrailer.size()) == kTrailer;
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
    if (spool_ != nullptr) {
        spool_->Abandon();
        destination_->Abandon();
    }
    Close();
}

void CairoPrintDevice::AddBookmark(int level, std::string_view title) {
    if (spool_ == nullptr || pages_ == 0)
        return;
    level = std::clamp(level, 0, outlineDepth_);
    outline_.push_back(PdfBookmark{level, AsUtf8(title), pages_});
    outlineDepth_ = level + 1;
}

void CairoPrintDevice::AddLink(int x, int y, int width, int height, int page) {
    if (spool_ == nullptr || !inPage_ || page < 1)
        return;
    links_.push_back(Link{pages_, x, y, width, height, page});
}

std::string CairoPrintDevice::FailureDetail() const {
    return destination_->FailureDetail();
}

} // namespace marlinde
