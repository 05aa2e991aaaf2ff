#include "platform/QtPrinterSource.h"

#include "platform/QtPrintDevice.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace marlinde {

int QtPrinterSource::PrinterDeviceContext(std::unique_ptr<PrintDevice>& device) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    bool pdf = false;
    if (!pdfOutput_.isEmpty()) {
        pdf = true;
    } else {
        QPrinterInfo info = chosenPrinter_.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                     : QPrinterInfo::printerInfo(chosenPrinter_);
        if (!info.isNull()) {
            printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        } else if (!chosenPrinter_.isEmpty()) {
            return 1129; // the chosen printer has gone
        } else if (askOutputFile) {
            pdf = true;
        } else {
            return 1128;
        }
    }
    if (pdf) {
        // An empty name would switch back to native printing.
        if (!pdfOutput_.isEmpty())
            printer->setOutputFileName(pdfOutput_);
        printer->setOutputFormat(QPrinter::PdfFormat);
    }
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(false);
    if (!printer->isValid())
        return 1129;
    auto qtDevice = std::make_unique<QtPrintDevice>(std::move(printer));
    qtDevice->askOutputFile = askOutputFile;
    device = std::move(qtDevice);
    return 0;
}

} // namespace marlinde
