#pragma once

#include "device/CupsDestination.h"
#include "print/PrinterSource.h"

#include <functional>
#include <optional>
#include <string>

namespace marlinde {

// The printer of a run, every page drawn with Cairo as one PDF: the PDF file
// when one is set, else the printer chosen for the run (by name, with its
// options), else the system's default printer, else a PDF file asked for when
// the document starts. A printer gets the PDF through CUPS.
class CairoPrinterSource : public PrinterSource {
public:
    void SetPdfOutput(std::string path) { pdfOutput_ = std::move(path); }
    void SetChosenPrinter(std::string name) { chosenPrinter_ = std::move(name); }
    void SetOptions(PrintOptions options) { options_ = std::move(options); }
    // The sheet and margins chosen in the print set-up; without one a PDF is
    // A4 and a printer gets its own default sheet. Either way the margins are
    // at least what the destination cannot print (PrintMargins).
    void SetPaper(std::optional<PaperLayout> paper) { paper_ = paper; }
    const std::optional<PaperLayout>& paper() const { return paper_; }
    const std::string& pdfOutput() const { return pdfOutput_; }
    const std::string& chosenPrinter() const { return chosenPrinter_; }
    const PrintOptions& options() const { return options_; }

    // Asks for the PDF file when there is no printer; none: NoDefaultPrinter instead.
    std::function<std::string()> askOutputFile;

    int PrinterDeviceContext(std::unique_ptr<PrintDevice>& device) override;
    // For measuring only (the house style's capacities): the run's printer,
    // or, when there is none, the PDF device on A4 that printing would fall
    // back to.
    int MeasuringDeviceContext(std::unique_ptr<PrintDevice>& device);

    // The printer the last device prints on; empty for a PDF file.
    const std::string& lastPrinter() const { return lastPrinter_; }
    // Why the last document was not delivered: a message id (0: it was, or
    // no reason is known) and the print system's own words.
    int lastFailure() const { return lastFailure_; }
    const std::string& lastFailureDetail() const { return lastFailureDetail_; }

private:
    int MakeDevice(std::unique_ptr<PrintDevice>& device, bool pdfStandIn);

    std::string pdfOutput_;
    std::string chosenPrinter_;
    PrintOptions options_;
    std::optional<PaperLayout> paper_;
    std::string lastPrinter_;
    int lastFailure_ = 0;
    std::string lastFailureDetail_;
};

} // namespace marlinde
