#pragma once

#include "print/PdfOutputFile.h"
#include "print/PrintDevice.h"
#include "print/PrintableArea.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace marlinde {

// Draws with QPainter on a QPrinter: a system printer (through CUPS) or, for
// a PDF file, a QPdfWriter of the printer's page layout whose bytes go
// through our own file (PdfOutputFile), so that every write is checked. Faces are asked for by
// their stored names; fontconfig resolves "Courier New" and "Arial" to their metric-compatible
// faces.
class QtPrintDevice : public PrintDevice {
public:
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer);
    ~QtPrintDevice() override;

    // For PDF output without a file name yet: asked when the document starts;
    // an empty answer means the user declined.
    std::function<QString()> askOutputFile;

    // Where on the sheet the engine prints (the printer then prints full
    // page); without one, the printer's own page rectangle.
    void SetPrintableArea(const PixelArea& area) {
        area_ = area;
        hasArea_ = true;
    }

    int PrintableWidth() const override;
    int PrintableHeight() const override;
    int PixelsPerInchY() const override;
    void SelectFont(const DeviceFont& font) override;
    void SelectSystemFont() override;
    FontMetrics Metrics() const override;
    int TextExtent(std::string_view text) const override;
    void DrawText(int x, int y, std::string_view text) override;
    bool StartDocument(std::string_view name) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDocument() override;
    void AbortDocument() override;

    QPrinter& printer() { return *printer_; }
    const QFont& currentFont() const { return font_; }
    static QFont MakeFont(const DeviceFont& font);
    // The largest pixel size whose metrics Qt reports correctly.
    static constexpr int kMaxPixelSize = 16384;
    static QString Decode(std::string_view text);

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    void SetFont(const QFont& font);

    PixelArea area_;
    bool hasArea_ = false;
    QFont font_;
    // Fonts are selected per segment; most selections repeat the last one.
    DeviceFont selected_;
    bool hasSelected_ = false;
    QFontMetrics metrics_;
    bool painterFontSet_ = false;
    bool inDocument_ = false;
    bool inPage_ = false;
    bool firstPage_ = true;
    // PDF output is written beside the chosen file and put in its place only
    // when the document is complete and on disk, so that a failed or
    // cancelled run leaves an earlier file of that name as it was.
    PdfOutputFile pdfFile_;
    std::unique_ptr<QIODevice> pdfSink_;
    std::unique_ptr<QPdfWriter> pdf_;
    // What is drawn on: the PDF writer while a PDF document is open.
    QPagedPaintDevice* Target() const;
    bool FailPdf();
};

} // namespace marlinde
