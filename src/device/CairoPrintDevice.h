#pragma once

#include "device/AsciiGlyphs.h"
#include "device/PdfAssembly.h"
#include "device/PdfDestination.h"
#include "print/PrintDevice.h"
#include "print/PrintableArea.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marlinde {

class CairoFonts;
class FontFace;
class PageSpool;
struct DrawnPage;

// A sheet in points (1/72 inch) and the margins printing keeps on it, in
// millimetres (from PrintMargins: for a PDF those of a typical printer).
struct PaperLayout {
    double width = 595; // A4
    double height = 842;
    SheetMargins margins{kTypicalPrinterMarginMm, kTypicalPrinterMarginMm, kTypicalPrinterMarginMm,
                         kTypicalPrinterMarginMm};
};

// Draws the pages as a PDF: device pixels at 1200 per inch from the top left
// of the printable area, text as glyph runs of the faces fontconfig finds for
// the stored names (subsets embedded). The pages are written on threads of
// their own while the next ones are laid out (see PageSpool), and what they
// wrote is joined into one document with its outline and links. The document
// is made in memory and handed to its destination only when it is complete
// and checked.
class CairoPrintDevice : public PrintDevice {
public:
    static constexpr int kPixelsPerInch = 1200;
    // At most this many threads write a document's pages.
    static unsigned Writers();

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
    using Glyph = AsciiGlyphs::Glyph;
    // The glyphs of a text in the selected font, a character the font lacks
    // taken from a face that has it.
    void Shape(std::string_view text, std::vector<Glyph>& glyphs) const;
    Glyph ShapeChar(char32_t c) const;
    static bool IsAscii(std::string_view text);
    void Close();

    PaperLayout paper_;
    std::unique_ptr<PdfDestination> destination_;
    CairoFonts& fonts_;
    PixelArea area_; // of the sheet, in device pixels

    struct Selection;
    std::vector<std::unique_ptr<Selection>> selections_;
    // Let go while a document is open: its pages may still use them.
    std::vector<std::unique_ptr<Selection>> retired_;
    Selection* selection_ = nullptr; // of selections_
    DeviceFont selected_;
    FontFace* face_ = nullptr;
    int pixels_ = 0;
    FontMetrics metrics_;
    int ascent_ = 0;

    std::string title_;
    std::string jobName_;
    std::string pdf_;
    std::unique_ptr<PageSpool> spool_; // while a document is open
    std::unique_ptr<DrawnPage> page_;  // the page being drawn
    bool inPage_ = false;
    int pages_ = 0; // pages started
    std::vector<PdfBookmark> outline_;
    int outlineDepth_ = 0;
    struct Link {
        int page, x, y, width, height, target;
    };
    std::vector<Link> links_;
    int failure_ = 0;
    mutable std::vector<Glyph> glyphs_;
};

} // namespace marlinde
