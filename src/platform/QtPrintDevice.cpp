#include "platform/QtPrintDevice.h"

#include "print/PrintText.h"

#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPrinter>

#include <algorithm>
#include <cstdlib>

namespace marlinde {

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)), metrics_(QFont()) {
    SelectSystemFont();
}

QtPrintDevice::~QtPrintDevice() {
    if (painter_.isActive())
        painter_.end();
}

int QtPrintDevice::PrintableWidth() const {
    return printer_->width();
}

int QtPrintDevice::PrintableHeight() const {
    return printer_->height();
}

int QtPrintDevice::PixelsPerInchY() const {
    return printer_->logicalDpiY();
}

QFont QtPrintDevice::MakeFont(const DeviceFont& font) {
    QFont f(QString::fromUtf8(font.face.data(), static_cast<qsizetype>(font.face.size())));
    // Negative: that character height, which is Qt's pixel size. A positive
    // (cell) height from an odd profile is taken the same way; 0 would be
    // refused by Qt, so the smallest font stands in.
    const long long height = std::llabs(static_cast<long long>(font.height));
    f.setPixelSize(static_cast<int>(std::clamp<long long>(height, 1, 1 << 20)));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    f.setItalic(font.italic);
    if (font.face.find("Courier") != std::string::npos)
        f.setStyleHint(QFont::TypeWriter);
    f.setKerning(false);
    return f;
}

QString QtPrintDevice::Decode(std::string_view text) {
    const auto size = static_cast<qsizetype>(text.size());
    return IsValidUtf8(text) ? QString::fromUtf8(text.data(), size)
                             : QString::fromLatin1(text.data(), size);
}

void QtPrintDevice::SetFont(const QFont& font) {
    font_ = font;
    metrics_ = QFontMetrics(font_, printer_.get());
    painterFontSet_ = false;
}

void QtPrintDevice::SelectFont(const DeviceFont& font) {
    if (hasSelected_ && font == selected_)
        return;
    selected_ = font;
    hasSelected_ = true;
    SetFont(MakeFont(font));
}

void QtPrintDevice::SelectSystemFont() {
    hasSelected_ = false;
    SetFont(QGuiApplication::font());
}

FontMetrics QtPrintDevice::Metrics() const {
    return FontMetrics{metrics_.averageCharWidth(), metrics_.height(), metrics_.leading()};
}

int QtPrintDevice::TextExtent(std::string_view text) const {
    return metrics_.horizontalAdvance(Decode(text));
}

void QtPrintDevice::DrawText(int x, int y, std::string_view text) {
    if (!inPage_)
        return;
    if (!painterFontSet_) {
        painter_.setFont(font_);
        painterFontSet_ = true;
    }
    painter_.drawText(x, y + metrics_.ascent(), Decode(text));
}

bool QtPrintDevice::StartDocument(std::string_view name) {
    if (inDocument_)
        return false;
    if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty()) {
        const QString file = askOutputFile ? askOutputFile() : QString();
        if (file.isEmpty())
            return false;
        printer_->setOutputFileName(file);
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    printer_->setDocName(Decode(name));
    if (!painter_.begin(printer_.get()))
        return false;
    painter_.setPen(Qt::black);
    painterFontSet_ = false;
    inDocument_ = true;
    firstPage_ = true;
    return true;
}

bool QtPrintDevice::StartPage() {
    if (!inDocument_ || inPage_)
        return false;
    // The painter opens the first page itself.
    if (!firstPage_ && !printer_->newPage())
        return false;
    firstPage_ = false;
    inPage_ = true;
    return true;
}

bool QtPrintDevice::EndPage() {
    if (!inPage_)
        return false;
    inPage_ = false;
    return printer_->printerState() != QPrinter::Error && KeepGoing();
}

bool QtPrintDevice::EndDocument() {
    if (!inDocument_ || inPage_)
        return false;
    inDocument_ = false;
    return painter_.end() && printer_->printerState() != QPrinter::Error;
}

void QtPrintDevice::AbortDocument() {
    if (!inDocument_)
        return;
    inDocument_ = false;
    inPage_ = false;
    printer_->abort();
    if (painter_.isActive())
        painter_.end();
    // What was written of an aborted PDF is not a document.
    if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty())
        QFile::remove(printer_->outputFileName());
}

} // namespace marlinde
