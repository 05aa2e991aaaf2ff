#pragma once

#include "device/CairoPrintDevice.h"
#include "device/PdfDestination.h"

#include <string>
#include <utility>
#include <vector>

namespace marlinde {

// Options of a print job as CUPS takes them ("sides", "two-sided-long-edge").
using PrintOptions = std::vector<std::pair<std::string, std::string>>;

// A printer of the CUPS print system. The PDF is written to a temporary file
// and submitted as application/pdf with the options; it printed only when
// CUPS accepted the whole job.
class CupsDestination : public PdfDestination {
public:
    CupsDestination(std::string printer, PrintOptions options)
        : printer_(std::move(printer)), options_(std::move(options)) {}

    int Deliver(const std::string& pdf, const std::string& jobName) override;
    std::string FailureDetail() const override { return detail_; }
    std::string Name() const override { return printer_; }
    const std::string& printer() const { return printer_; }
    int jobId() const { return job_; }

private:
    std::string printer_;
    PrintOptions options_;
    std::string detail_;
    int job_ = 0;
};

struct PrinterEntry {
    std::string name;
    bool isDefault = false;
    std::string description; // "printer-info", may be empty
};

// The printers CUPS offers (none when it cannot be reached).
std::vector<PrinterEntry> ListPrinters();
// The default printer: CUPS' own (or $PRINTER, $LPDEST) when it exists; empty
// when there is none.
std::string DefaultPrinter();
// Whether CUPS knows the printer; its default sheet and its hardware margins
// (what it cannot print) when it does.
bool FindPrinter(const std::string& name, PaperLayout& paper);
// Splits "NAME=VALUE" options as CUPS does ("-o" on its own command line).
bool ParsePrintOption(const std::string& text, PrintOptions& options);

} // namespace marlinde
