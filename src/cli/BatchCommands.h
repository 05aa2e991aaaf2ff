#pragma once

#include "print/PrinterSource.h"

#include <functional>
#include <memory>
#include <string>

namespace marlinde {

struct CommandLine;

// Makes the printer source of a print run: a PDF file when `pdfOutput` (an
// absolute path) is given, else the platform's printer. The command line has
// no printing of its own; the program hands it the platform's.
using PrinterSourceFactory =
    std::function<std::unique_ptr<PrinterSource>(const std::string& pdfOutput)>;

// Runs one batch command (print, update, fallback, status, stats, show) and
// gives the exit status: 0 success, 1 a refused or failed action.
int RunBatch(const CommandLine& commandLine, const PrinterSourceFactory& printers);
// --list-printers: the printers CUPS offers, the default marked.
int ListPrintersCommand();

} // namespace marlinde
