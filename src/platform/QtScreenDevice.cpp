#include "platform/QtScreenDevice.h"

#include "platform/QtPrintDevice.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>

namespace marlinde {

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
    metrics_ = QFontMetrics(font_, &surface_);
    if (painter_ != nullptr)
        painter_->setFont(font_);
}

void QtScreenDevice::SelectFont(const DeviceFont& font) {
    SetFont(QtPrintDevice::MakeFont(font));
}

void QtScreenDevice::SelectSystemFont() {
    SetFont(QGuiApplication::font());
}

FontMetrics QtScreenDevice::Metrics() const {
    return FontMetrics{metrics_.averageCharWidth(), metrics_.height(), metrics_.leading()};
}

int QtScreenDevice::TextExtent(std::string_view text) const {
    return metrics_.horizontalAdvance(QtPrintDevice::Decode(text));
}

void QtScreenDevice::DrawText(int x, int y, std::string_view text) {
    if (painter_ == nullptr)
        return;
    painter_->drawText(x, y + metrics_.ascent(), QtPrintDevice::Decode(text));
}

} // namespace marlinde
