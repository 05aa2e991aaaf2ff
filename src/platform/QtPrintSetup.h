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
// The other way: a Qt printer set up as the run's printer source was chosen
// (printer or PDF file, sheet, margins, copies, sides), so that the dialog
// opens on the run's choice and OK without changes keeps it.
void ShowChoice(const CairoPrinterSource& printer, QPrinter& configured);
// Runs the dialog over the current choice; true when it was confirmed.
bool RunPrintSetup(CairoPrinterSource& printer, QWidget* parent);

} // namespace marlinde
