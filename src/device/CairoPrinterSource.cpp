/*
 * Chooses where a run's pages go and makes the device that draws them. Both entry points run the
 * same selection, which settles the destination first, then the sheet, then the margins; they
 * differ only in what happens when no printer is found. The device made reports failures back into
 * this object, so the source must outlive it.
 */
#include "device/CairoPrinterSource.h"

#include "app/MessageId.h"
#include "device/CairoPrintDevice.h"
#include "device/PdfFileDestination.h"
#include "print/PrintableArea.h"

namespace marlinde {

int CairoPrinterSource::PrinterDeviceContext(std::unique_ptr<PrintDevice>& device) {
    return MakeDevice(device, false);
}

int CairoPrinterSource::MeasuringDeviceContext(std::unique_ptr<PrintDevice>& device) {
    return MakeDevice(device, true);
}

int CairoPrinterSource::MakeDevice(std::unique_ptr<PrintDevice>& device, bool pdfStandIn) {
    lastPrinter_.clear();
    lastFailure_ = 0;
    lastFailureDetail_.clear();
    PaperLayout paper; // A4
    SheetMargins hardware;
    bool toPdf = true;
    std::unique_ptr<PdfDestination> destination;
    if (!pdfOutput_.empty()) {
        destination = std::make_unique<PdfFileDestination>(pdfOutput_);
    } else {
        // A chosen name hides the default. A chosen printer that CUPS no longer knows ends in an
        // error below, while a missing default falls through to the PDF file.
        const std::string printer = chosenPrinter_.empty() ? DefaultPrinter() : chosenPrinter_;
        if (!printer.empty() && FindPrinter(printer, paper)) {
            destination = std::make_unique<CupsDestination>(printer, options_);
            lastPrinter_ = printer;
            // Kept apart from the sheet, since the paper set up below may replace the size but not
            // what the printer cannot reach.
            hardware = paper.margins;
            toPdf = false;
        } else if (!chosenPrinter_.empty()) {
            return Id(MessageId::NoPrinterDevice); // the chosen printer has gone
        } else if (askOutputFile || pdfStandIn) {
            // A stand-in for measuring is never written, so it asks for no name.
            auto file = std::make_unique<PdfFileDestination>(std::string());
            if (!pdfStandIn)
                file->askOutputFile = askOutputFile;
            destination = std::move(file);
        } else {
            return Id(MessageId::NoDefaultPrinter);
        }
    }
    SheetMargins asked{};
    if (paper_) {
        paper.width = paper_->width;
        paper.height = paper_->height;
        asked = paper_->margins;
    }
    paper.margins = PrintMargins(toPdf, asked, hardware);
    auto made = std::make_unique<CairoPrintDevice>(paper, std::move(destination));
    made->reportFailure = [this](int id, const std::string& detail) {
        lastFailure_ = id;
        lastFailureDetail_ = detail;
    };
    // Set only here, so the error returns above leave the caller's device as it was.
    device = std::move(made);
    return 0;
}

} // namespace marlinde
