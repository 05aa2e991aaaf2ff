/*
 * Builds the print device for a run from three remembered settings: a PDF path, a printer name and
 * an optional page layout. The device request for printing and the one for measuring share
 * MakeDevice, which picks the output, applies the layout, works out the printable area and hands
 * back a device or an error number. PrintSetup fills the same settings through Qt's dialog and
 * Choose, so a confirmed dialog affects devices made afterwards, not ones already handed out.
 */
#include "platform/QtPrinterSource.h"

#include "platform/QtPrintDevice.h"
#include "print/PrintableArea.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace marlinde {

int QtPrinterSource::PrinterDeviceContext(std::unique_ptr<PrintDevice>& device) {
    return MakeDevice(device, false);
}

int QtPrinterSource::MeasuringDeviceContext(std::unique_ptr<PrintDevice>& device) {
    return MakeDevice(device, true);
}

// Returns 0 and fills device, or returns an error number and leaves device untouched. With
// pdfStandIn, having no printer is not an error: a PDF printer is used even if askOutputFile is
// unset.
int QtPrinterSource::MakeDevice(std::unique_ptr<PrintDevice>& device, bool pdfStandIn) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    bool pdf = false;
    // A PDF path wins over a chosen printer, and the system default is looked up just when neither
    // is set.
    if (!pdfOutput_.isEmpty()) {
        pdf = true;
    } else {
        QPrinterInfo info = chosenPrinter_.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                     : QPrinterInfo::printerInfo(chosenPrinter_);
        if (!info.isNull()) {
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        } else if (!chosenPrinter_.isEmpty()) {
            // A chosen printer that is missing is an error; it is not quietly replaced by the
            // default one.
            return 1129; // the chosen printer has gone
        } else if (askOutputFile || pdfStandIn) {
            pdf = true;
        } else {
            return 1128;
        }
    }
    if (pdf) {
        // An empty name would switch back to native printing.
        if (!pdfOutput_.isEmpty())
            printer->setOutputFileName(pdfOutput_);
        // Set explicitly because Qt switches to PDF by itself only for names ending in .pdf.
        printer->setOutputFormat(QPrinter::PdfFormat);
    }
    if (layout_) {
        printer->setPageLayout(*layout_);
    } else {
        if (pdf && pdfStandIn)
            printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPageOrientation(QPageLayout::Portrait);
    }
    // The margins come from the shared rule; the printer then prints full page.
    QPageLayout layout = printer->pageLayout();
    // Changes the units of this copy alone, so both sets of margins reach PrintMargins in
    // millimetres.
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF asked = layout.margins();
    const QMarginsF hardware = layout.minimumMargins();
    const SheetMargins margins =
        PrintMargins(pdf, {asked.left(), asked.top(), asked.right(), asked.bottom()},
                     {hardware.left(), hardware.top(), hardware.right(), hardware.bottom()});
    printer->setFullPage(true);
    if (!printer->isValid())
        return 1129;
    // Sheet size and resolution are read here because the printer is moved into the device just
    // below.
    const QRect sheet = printer->paperRect(QPrinter::DevicePixel).toRect();
    const double dpi = printer->resolution();
    auto qtDevice = std::make_unique<QtPrintDevice>(std::move(printer));
    qtDevice->SetPrintableArea(PrintableArea(sheet.width(), sheet.height(), dpi, dpi, margins));
    qtDevice->askOutputFile = askOutputFile;
    device = std::move(qtDevice);
    return 0;
}

void QtPrinterSource::Choose(const QPrinter& configured) {
    if (configured.outputFormat() == QPrinter::PdfFormat) {
        pdfOutput_ = configured.outputFileName();
        chosenPrinter_.clear();
    } else {
        // The PDF path has to be cleared, since MakeDevice would otherwise prefer it to the
        // printer.
        pdfOutput_.clear();
        chosenPrinter_ = configured.printerName();
    }
    layout_ = configured.pageLayout();
}

bool QtPrinterSource::PrintSetup(QWidget* parent) {
    // The dialog edits this local printer, so cancelling leaves the remembered choice as it was.
    QPrinter printer(QPrinter::HighResolution);
    if (!pdfOutput_.isEmpty()) {
        printer.setOutputFileName(pdfOutput_);
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else if (!chosenPrinter_.isEmpty()) {
        printer.setPrinterName(chosenPrinter_);
    }
    if (layout_)
        printer.setPageLayout(*layout_);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Print Setup");
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Choose(printer);
    return true;
}

} // namespace marlinde
