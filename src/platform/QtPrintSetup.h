#pragma once

class QPrinter;
class QWidget;

namespace marlinde {

class CairoPrinterSource;

// "P&rint  Setup...": Qt's print dialog chooses the printer (or a PDF file),
// its sheet and its options; printing itself goes through Cairo and CUPS.
// ChoosePrinter copies what the dialog configured into the run's printer
// source (the options as CUPS options: copies, sides, media).
void ChoosePrinter(const QPrinter& configured, CairoPrinterSource& printer);
// Runs the dialog over the current choice; true when it was confirmed.
bool RunPrintSetup(CairoPrinterSource& printer, QWidget* parent);

} // namespace marlinde
