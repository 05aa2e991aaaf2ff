#pragma once

#include "device/PdfDestination.h"
#include "print/PrintDevice.h"
#include "print/PrintableArea.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace marlinde {

class CairoFonts;
class FontFace;

// A sheet in points (1/72 inch) and the margins printing keeps on it, in
// millimetres (from PrintMargins: for a PDF those of a typical printer).
struct PaperLayout {
    double width = 595; // A4
    double height = 842;
    SheetMargins margins{kTypicalPrinterMarginMm, kTypicalPrinterMarginMm, kTypicalPrinterMarginMm,
                         kTypicalPrinterMarginMm};
};

// Draws the pages as a PDF with Cairo: device pixels at 1200 per inch from the
// top left of the printable area, text as glyph runs of the faces fontconfig
// finds for the stored names (subsets embedded), bookmarks as the PDF's
// outline and links added with qpdf. The document is made in memory and
// handed to its destination only when it is complete and checked.
class CairoPrintDevice : public PrintDevice {
public:
    static constexpr int kPixelsPerInch = 1200;

    CairoPrintDevice(const PaperLayout& paper, std::unique_ptr<PdfDestination> destination);
    ~CairoPrintDevice() override;
    CairoPrintDevice(const CairoPrintDevice&) = delete;
    CairoPrintDevice& operator=(const CairoPrintDevice&) = delete;

    int PrintableWidth() const override { return area_.width; }
    int PrintableHeight() const override { return area_.height; }
    int PixelsPerInchY() const override { return kPixelsPerInch; }
    void SelectFont(const DeviceFont& font) override;
    void SelectSystemFont() override;
    FontMetrics Metrics() const override { return metrics_; }
    int TextExtent(std::string_view text) const override;
    void DrawText(int x, int y, std::string_view text) override;
    bool StartDocument(std::string_view name) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDocument() override;
    void AbortDocument() override;
    void SetTitle(std::string_view title) override;
    void AddBookmark(int level, std::string_view title) override;
    void AddLink(int x, int y, int width, int height, int page) override;

    // The message id of the last step that failed (0: none, or a plain
    // device failure), and the destination's own words for it.
    int failure() const { return failure_; }
    std::string FailureDetail() const;
    PdfDestination& destination() { return *destination_; }
    // Told when the document cannot start or is not delivered.
    std::function<void(int id, const std::string& detail)> reportFailure;

private:
    struct Glyph {
        FontFace* face;
        unsigned index;
        std::int64_t advance64;
    };
    // The glyphs of a text in the selected font, a character the font lacks
    // taken from a face that has it.
    void Shape(std::string_view text, std::vector<Glyph>& glyphs) const;
    void Close();
    void FlushRun();
    cairo_scaled_font_t* ScaledFont(FontFace* face, int pixels);

    PaperLayout paper_;
    std::unique_ptr<PdfDestination> destination_;
    CairoFonts& fonts_;
    PixelArea area_; // of the sheet, in device pixels

    DeviceFont selected_;
    bool hasSelected_ = false;
    FontFace* face_ = nullptr;
    int pixels_ = 0;
    FontMetrics metrics_;
    int ascent_ = 0;
    // The glyphs drawn but not yet handed to Cairo, all of one face and size.
    struct Run;
    std::unique_ptr<Run> run_;
    // Cairo's scaled fonts of this document, one per face and size.
    std::map<std::pair<FontFace*, int>, cairo_scaled_font_t*> scaled_;

    std::string title_;
    std::string jobName_;
    std::string pdf_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    bool inPage_ = false;
    int pages_ = 0;            // pages started
    std::vector<int> outline_; // the last bookmark's id at each level
    struct Link {
        int page, x, y, width, height, target;
    };
    std::vector<Link> links_;
    int failure_ = 0;
    mutable std::vector<Glyph> glyphs_;
};

// Adds to a PDF, for each link, a link annotation on its page that goes to
// its target page; rectangles in points from the sheet's bottom left.
// False (and the PDF unchanged) when the PDF cannot be read or written.
struct PdfLink {
    int page = 0; // 1-based
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int target = 0;
};
bool AddPdfLinks(std::string& pdf, const std::vector<PdfLink>& links);

} // namespace marlinde
