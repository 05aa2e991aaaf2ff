#pragma once

namespace marlinde {

// Margins of a sheet in millimetres.
struct SheetMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// A rectangle of a sheet in device pixels, from its top-left corner.
struct PixelArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Most printers cannot print within 4-6 mm of an edge; CUPS gives a sheet
// without printer this much on every side, and so does a PDF here, so that a
// PDF printed on paper keeps its header and footer.
constexpr double kTypicalPrinterMarginMm = 6.35;

// The margins printing keeps on a sheet: at least those asked for (a page
// set-up), and at least what the destination cannot print: for a PDF those of
// a typical printer, for a printer its own hardware margins. Every device
// gives the print engine the area inside them.
SheetMargins PrintMargins(bool toPdf, const SheetMargins& asked, const SheetMargins& hardware);

// The area inside `margins` of a sheet of `widthPx` by `heightPx` pixels at
// `dpiX` by `dpiY`, rounded inward to whole pixels; empty (never negative)
// when the margins leave nothing.
PixelArea PrintableArea(int widthPx, int heightPx, double dpiX, double dpiY,
                        const SheetMargins& margins);

} // namespace marlinde
