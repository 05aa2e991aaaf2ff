#include "platform/QtPrintDevice.h"

#include "print/PrintText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace marlinde {

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)), metrics_(QFont()) {
    SelectSystemFont();
}

QtPrintDevice::~QtPrintDevice() {
    if (painter_.isActive())
        painter_.end();
    FinishPartial(false);
}

namespace {

// A name beside `target` that no file has yet; ".pdf" keeps Qt writing PDF.
QString PartialName(const QString& target) {
    const QFileInfo info(target);
    const QString stem = info.dir().filePath("." + info.fileName() + ".part");
    QString name = stem + ".pdf";
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stem + QString::number(n) + ".pdf";
    return name;
}

} // namespace

bool QtPrintDevice::FinishPartial(bool keep) {
    if (partial_.isEmpty())
        return keep;
    const QByteArray from = QFile::encodeName(partial_);
    const QByteArray to = QFile::encodeName(target_);
    if (keep && QFileInfo::exists(target_))
        QFile::setPermissions(partial_, QFile::permissions(target_));
    // rename replaces the earlier file in one step.
    bool ok = keep && std::rename(from.constData(), to.constData()) == 0;
    if (!ok)
        QFile::remove(partial_);
    if (!painter_.isActive())
        printer_->setOutputFileName(target_);
    partial_.clear();
    return ok;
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
    // (cell) height from an odd profile is taken the same way. 0 asks for the
    // platform's default size, as a font height of 0 always has. Qt's metrics
    // overflow beyond kMaxPixelSize, so a garbage height is held there: it
    // then measures as the too-wide font it is.
    const long long height = std::llabs(static_cast<long long>(font.height));
    if (height != 0)
        f.setPixelSize(static_cast<int>(std::min<long long>(height, kMaxPixelSize)));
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
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        target_ = printer_->outputFileName();
        const QFileInfo existing(target_);
        // A file the user may not write stays refused, as writing it would be.
        if (existing.exists() && (!existing.isFile() || !existing.isWritable()))
            return false;
        partial_ = PartialName(target_);
        printer_->setOutputFileName(partial_);
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    printer_->setDocName(Decode(name));
    if (!painter_.begin(printer_.get())) {
        FinishPartial(false);
        return false;
    }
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
    const bool ended = painter_.end() && printer_->printerState() != QPrinter::Error;
    return FinishPartial(ended);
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
    FinishPartial(false);
}

} // namespace marlinde
