/*
 * Measures and draws text for a print run on a QPrinter, or on a PDF writer that takes over the
 * printer's resolution and page layout. Sizes and font metrics come from the printer in both
 * cases, so text measured before StartDocument fits what is drawn later. A run goes StartDocument,
 * then StartPage, DrawText and EndPage for each page, then EndDocument; inDocument_ and inPage_
 * turn away calls out of that order. PDF bytes pass from the writer through PdfSink into pdfFile_,
 * whose error state decides whether pages and the document succeed.
 */
#include "platform/QtPrintDevice.h"

#include "app/Messages.h"
#include "print/PrintText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIODevice>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace marlinde {

// metrics_ needs some font to be built at all; SelectSystemFont at once replaces it with metrics
// for the printer's resolution.
QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)), metrics_(QFont()) {
    SelectSystemFont();
}

// The painter must end while its device still exists, and the writer must go before the file it
// writes into. A document still open here is discarded, not committed.
QtPrintDevice::~QtPrintDevice() {
    if (painter_.isActive())
        painter_.end();
    pdf_.reset();
    pdfFile_.Discard();
}

namespace {

// The PDF writer's bytes, into the file we own: a failed write fails the
// writer's device and is kept for the message.
class PdfSink : public QIODevice {
public:
    explicit PdfSink(PdfOutputFile& file) : file_(file) {
        // Unbuffered, so each write reaches the file at once and its failure goes straight back to
        // the writer.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        return file_.Write(data, static_cast<std::size_t>(size)) ? size : -1;
    }

private:
    PdfOutputFile& file_;
};

} // namespace

QPagedPaintDevice* QtPrintDevice::Target() const {
    if (pdf_)
        return pdf_.get();
    return printer_.get();
}

bool QtPrintDevice::FailPdf() {
    // EIO stands in when the file recorded no error number, so the message never rests on errno 0.
    return SetFailure(MessageForErrno(pdfFile_.error() != 0 ? pdfFile_.error() : EIO),
                      pdfFile_.target());
}

int QtPrintDevice::PrintableWidth() const {
    return hasArea_ ? area_.width : printer_->width();
}

int QtPrintDevice::PrintableHeight() const {
    return hasArea_ ? area_.height : printer_->height();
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
    // Qt takes weights from 1 to 1000 only: 0 becomes 1 and 1200 becomes 1000.
    f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    f.setItalic(font.italic);
    if (font.face.find("Courier") != std::string::npos)
        f.setStyleHint(QFont::TypeWriter);
    // Without kerning, a character's advance does not depend on its neighbour.
    f.setKerning(false);
    return f;
}

// The text is read as a whole: one invalid sequence makes all of it Latin-1, so a lone byte E9
// gives "é". TextExtent and DrawText both decode here and so agree on the characters.
QString QtPrintDevice::Decode(std::string_view text) {
    const auto size = static_cast<qsizetype>(text.size());
    return IsValidUtf8(text) ? QString::fromUtf8(text.data(), size)
                             : QString::fromLatin1(text.data(), size);
}

void QtPrintDevice::SetFont(const QFont& font) {
    font_ = font;
    metrics_ = QFontMetrics(font_, printer_.get());
    // The painter may not be active yet, so the font is only marked as pending and DrawText hands
    // it over.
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
    // Forgets the last selection; otherwise selecting that same font again would be skipped and
    // the system font would stay.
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
    if (hasArea_) {
        x += area_.left;
        y += area_.top;
    }
    // Callers give the top of the line, while Qt draws from the baseline, hence the ascent. With y
    // 100, an area top of 50 and an ascent of 30, the baseline is at 180.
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
        // Setting a file name can change the printer's output format, so PDF is set again.
        printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        const QByteArray target = QFile::encodeName(printer_->outputFileName());
        if (pdfFile_.Open(target.toStdString()) != 0)
            return false;
        pdfSink_ = std::make_unique<PdfSink>(pdfFile_);
        pdf_ = std::make_unique<QPdfWriter>(pdfSink_.get());
        // Positions are computed in the printer's pixels; the writer needs the same resolution and
        // layout for them to land in the same place.
        pdf_->setResolution(printer_->resolution());
        pdf_->setPageLayout(printer_->pageLayout());
        pdf_->setTitle(Decode(name));
        pdf_->setCreator(QGuiApplication::applicationName());
    } else {
        printer_->setDocName(Decode(name));
    }
    if (!painter_.begin(Target())) {
        pdf_.reset();
        pdfFile_.Discard();
        return false;
    }
    painter_.setPen(Qt::black);
    // begin() resets the painter's font, so the selected one must be set again before the first
    // text.
    painterFontSet_ = false;
    inDocument_ = true;
    firstPage_ = true;
    return true;
}

bool QtPrintDevice::StartPage() {
    if (!inDocument_ || inPage_)
        return false;
    // The painter opens the first page itself.
    if (!firstPage_ && !Target()->newPage())
        return false;
    firstPage_ = false;
    inPage_ = true;
    return true;
}

bool QtPrintDevice::EndPage() {
    if (!inPage_)
        return false;
    inPage_ = false;
    // A failed write shows up here, at the end of the page, so a full disk stops the run early.
    if (pdf_ && pdfFile_.error() != 0)
        return FailPdf();
    return (pdf_ || printer_->printerState() != QPrinter::Error) && KeepGoing();
}

bool QtPrintDevice::EndDocument() {
    if (!inDocument_ || inPage_)
        return false;
    inDocument_ = false;
    // Ending the painter makes the writer put out the rest of the PDF, so the writer, then the
    // sink, are taken down only afterwards and Commit comes last.
    const bool ended = painter_.end();
    if (!pdf_)
        return ended && printer_->printerState() != QPrinter::Error;
    pdf_.reset();
    pdfSink_->close();
    pdfSink_.reset();
    // Only a PDF seen complete and on disk takes the chosen file's place.
    if (!ended) {
        pdfFile_.Discard();
        return SetFailure(1134, std::string());
    }
    if (pdfFile_.Commit() != 0)
        return FailPdf();
    return true;
}

void QtPrintDevice::AbortDocument() {
    if (!inDocument_)
        return;
    inDocument_ = false;
    inPage_ = false;
    // Comes before the painter ends, which would otherwise finish the job normally.
    if (!pdf_)
        printer_->abort();
    if (painter_.isActive())
        painter_.end();
    // What was written of an aborted PDF is not a document.
    pdf_.reset();
    pdfSink_.reset();
    pdfFile_.Discard();
}

} // namespace marlinde
