/*
 * Measures and draws text on a Qt paint surface through the print device interface. Selecting a
 * font updates the stored font, its metrics and the painter together, so later measuring and
 * drawing agree. Without a painter, the object only measures.
 */
#include "platform/QtScreenDevice.h"

#include "print/PrintText.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace marlinde {

namespace {

// Qt's metrics overflow beyond this pixel size, so a garbage height is held
// there: it then measures as the too-wide font it is.
constexpr int kMaxPixelSize = 16384;

QFont MakeFont(const DeviceFont& font) {
    QFont f(QString::fromUtf8(font.face.data(), static_cast<qsizetype>(font.face.size())));
    // Negative: that character height, which is Qt's pixel size; 0 asks for
    // the platform's default size.
    const long long height = std::llabs(static_cast<long long>(font.height));
    if (height != 0)
        f.setPixelSize(static_cast<int>(std::min<long long>(height, kMaxPixelSize)));
    // Qt accepts weights from 1 to 1000, so values outside are held to the nearest end.
    f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    f.setItalic(font.italic);
    // If the named face is not installed, the hint steers Qt towards a fixed-pitch substitute.
    if (font.face.find("Courier") != std::string::npos)
        f.setStyleHint(QFont::TypeWriter);
    f.setKerning(false);
    return f;
}

// Text that is not valid UTF-8 is read as Latin-1, where every byte is a character, so nothing is
// lost.
QString Decode(std::string_view text) {
    const auto size = static_cast<qsizetype>(text.size());
    return IsValidUtf8(text) ? QString::fromUtf8(text.data(), size)
                             : QString::fromLatin1(text.data(), size);
}

} // namespace

QtScreenDevice::QtScreenDevice(QPaintDevice& surface, QPainter* painter)
    : surface_(surface), painter_(painter), metrics_(QFont()) {
    SelectSystemFont();
}

int QtScreenDevice::PrintableWidth() const {
    return surface_.width();
}

int QtScreenDevice::PrintableHeight() const {
    return surface_.height();
}

int QtScreenDevice::PixelsPerInchY() const {
    return surface_.logicalDpiY();
}

void QtScreenDevice::SetFont(const QFont& font) {
    font_ = font;
    // Built against the surface so that the metrics follow its resolution.
    metrics_ = QFontMetrics(font_, &surface_);
    if (painter_ != nullptr)
        painter_->setFont(font_);
}

void QtScreenDevice::SelectFont(const DeviceFont& font) {
    SetFont(MakeFont(font));
}

void QtScreenDevice::SelectSystemFont() {
    SetFont(QGuiApplication::font());
}

FontMetrics QtScreenDevice::Metrics() const {
    return FontMetrics{metrics_.averageCharWidth(), metrics_.height(), metrics_.leading()};
}

int QtScreenDevice::TextExtent(std::string_view text) const {
    return metrics_.horizontalAdvance(Decode(text));
}

void QtScreenDevice::DrawText(int x, int y, std::string_view text) {
    if (painter_ == nullptr)
        return;
    // Callers give the top of the text, while Qt wants the baseline: y 10 with an ascent of 12
    // draws at 22.
    painter_->drawText(x, y + metrics_.ascent(), Decode(text));
}

} // namespace marlinde
