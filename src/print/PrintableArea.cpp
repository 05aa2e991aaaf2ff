#include "print/PrintableArea.h"

#include <algorithm>
#include <cmath>

namespace marlinde {

namespace {

constexpr double kMmPerInch = 25.4;

// A margin from a page set-up or a printer may be anything: never negative,
// never NaN.
double Sound(double mm) {
    return std::isfinite(mm) && mm > 0 ? mm : 0;
}

// Rounded up: the margin is kept whole.
long long Pixels(double mm, double dpi) {
    const double px = Sound(mm) * Sound(dpi) / kMmPerInch;
    // A hair of rounding error must not cost a whole pixel.
    return static_cast<long long>(std::min(std::ceil(px - 1e-6), 1e9));
}

} // namespace

SheetMargins PrintMargins(bool toPdf, const SheetMargins& asked, const SheetMargins& hardware) {
    auto side = [&](double a, double h) {
        return std::max(Sound(a), toPdf ? kTypicalPrinterMarginMm : Sound(h));
    };
    return SheetMargins{side(asked.left, hardware.left), side(asked.top, hardware.top),
                        side(asked.right, hardware.right), side(asked.bottom, hardware.bottom)};
}

PixelArea PrintableArea(int widthPx, int heightPx, double dpiX, double dpiY,
                        const SheetMargins& margins) {
    const long long w = std::max(0, widthPx);
    const long long h = std::max(0, heightPx);
    const long long left = std::min(w, Pixels(margins.left, dpiX));
    const long long top = std::min(h, Pixels(margins.top, dpiY));
    const long long right = std::max(left, w - Pixels(margins.right, dpiX));
    const long long bottom = std::max(top, h - Pixels(margins.bottom, dpiY));
    return PixelArea{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top)};
}

} // namespace marlinde
