#include "platform/QtPrintSetup.h"

#include "device/CairoPrinterSource.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace marlinde {

void ChoosePrinter(const QPrinter& configured, CairoPrinterSource& printer) {
    const QPageLayout layout = configured.pageLayout();
    const QRectF sheet = layout.fullRect(QPageLayout::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    printer.SetPaper(PaperLayout{
        sheet.width(), sheet.height(),
        SheetMargins{margins.left(), margins.top(), margins.right(), margins.bottom()}});
    if (configured.outputFormat() == QPrinter::PdfFormat) {
        printer.SetPdfOutput(configured.outputFileName().toStdString());
        printer.SetChosenPrinter({});
        printer.SetOptions({});
        return;
    }
    printer.SetPdfOutput({});
    printer.SetChosenPrinter(configured.printerName().toStdString());
    PrintOptions options;
    if (configured.copyCount() > 1)
        options.emplace_back("copies", std::to_string(configured.copyCount()));
    switch (configured.duplex()) {
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    default:
        break;
    }
    const QString media = layout.pageSize().key();
    if (!media.isEmpty())
        options.emplace_back("media", media.toStdString());
    printer.SetOptions(std::move(options));
}

bool RunPrintSetup(CairoPrinterSource& printer, QWidget* parent) {
    QPrinter qprinter(QPrinter::HighResolution);
    if (!printer.pdfOutput().empty()) {
        qprinter.setOutputFileName(QString::fromStdString(printer.pdfOutput()));
        qprinter.setOutputFormat(QPrinter::PdfFormat);
    } else if (!printer.chosenPrinter().empty()) {
        qprinter.setPrinterName(QString::fromStdString(printer.chosenPrinter()));
    }
    QPrintDialog dialog(&qprinter, parent);
    dialog.setWindowTitle("Print Setup");
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ChoosePrinter(qprinter, printer);
    return true;
}

} // namespace marlinde
