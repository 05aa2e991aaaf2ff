/*
 * Carries print settings between a CairoPrinterSource and Qt's print dialog. RunPrintSetup fills a
 * temporary QPrinter through ShowChoice, lets the user change it, and stores the result through
 * ChoosePrinter only when the dialog is accepted. Sheet sizes travel in points and margins in
 * millimetres in both directions.
 */
#include "platform/QtPrintSetup.h"

#include "device/CairoPrinterSource.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <optional>

namespace marlinde {

void ChoosePrinter(const QPrinter& configured, CairoPrinterSource& printer) {
    const QPageLayout layout = configured.pageLayout();
    // The full rectangle has the orientation applied, so landscape A4 comes out as about 842 by
    // 595 points. ShowChoice recognises landscape by that alone.
    const QRectF sheet = layout.fullRect(QPageLayout::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    printer.SetPaper(PaperLayout{
        sheet.width(), sheet.height(),
        SheetMargins{margins.left(), margins.top(), margins.right(), margins.bottom()}});
    if (configured.outputFormat() == QPrinter::PdfFormat) {
        printer.SetPdfOutput(configured.outputFileName().toStdString());
        // A PDF file and a named printer exclude each other, so each branch clears the other's
        // setting; printer options from an earlier choice go too.
        printer.SetChosenPrinter({});
        printer.SetOptions({});
        return;
    }
    printer.SetPdfOutput({});
    printer.SetChosenPrinter(configured.printerName().toStdString());
    PrintOptions options;
    // A single copy is left out of the options.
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
    // Any other duplex mode adds no "sides" option, which leaves the choice to the printer.
    default:
        break;
    }
    const QString media = layout.pageSize().key();
    if (!media.isEmpty())
        options.emplace_back("media", media.toStdString());
    printer.SetOptions(std::move(options));
}

void ShowChoice(const CairoPrinterSource& printer, QPrinter& configured) {
    if (!printer.pdfOutput().empty()) {
        configured.setOutputFormat(QPrinter::PdfFormat);
        configured.setOutputFileName(QString::fromStdString(printer.pdfOutput()));
    } else if (!printer.chosenPrinter().empty()) {
        configured.setPrinterName(QString::fromStdString(printer.chosenPrinter()));
    }
    // The printer first: naming one gives it its own default sheet.
    if (const std::optional<PaperLayout>& paper = printer.paper()) {
        const bool landscape = paper->width > paper->height;
        // QPageSize describes the upright sheet and the orientation turns it: 842 by 595 becomes
        // 595 by 842 plus Landscape. A square sheet counts as portrait.
        const QSizeF portrait =
            landscape ? QSizeF(paper->height, paper->width) : QSizeF(paper->width, paper->height);
        const SheetMargins& m = paper->margins;
        if (portrait.width() > 0 && portrait.height() > 0)
            configured.setPageLayout(
                QPageLayout(QPageSize(portrait, QPageSize::Point),
                            landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                            QMarginsF(m.left, m.top, m.right, m.bottom), QPageLayout::Millimeter));
    }
    // Only copies and sides are read back; the sheet was already set from the paper.
    for (const auto& [key, value] : printer.options()) {
        if (key == "copies") {
            bool number = false;
            const int copies = QString::fromStdString(value).toInt(&number);
            // Text that is no number, or a count below 1, leaves the printer's own copy count.
            if (number && copies > 0)
                configured.setCopyCount(copies);
        } else if (key == "sides") {
            // A value other than the two two-sided ones shows as single-sided, while a missing
            // option leaves the duplex mode untouched.
            configured.setDuplex(value == "two-sided-long-edge"    ? QPrinter::DuplexLongSide
                                 : value == "two-sided-short-edge" ? QPrinter::DuplexShortSide
                                                                   : QPrinter::DuplexNone);
        }
    }
}

bool RunPrintSetup(CairoPrinterSource& printer, QWidget* parent) {
    QPrinter qprinter(QPrinter::HighResolution);
    ShowChoice(printer, qprinter);
    QPrintDialog dialog(&qprinter, parent);
    dialog.setWindowTitle("Print Setup");
    // On cancel only the temporary printer has changed, so the stored settings stay as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ChoosePrinter(qprinter, printer);
    return true;
}

} // namespace marlinde
