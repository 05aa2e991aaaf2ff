#pragma once

#include "print/PrinterSource.h"

#include <QString>

#include <functional>

namespace marlinde {

// The printer of a run: a PDF file when one is set, else the printer chosen
// with "P&rint  Setup..." (by name), else the system's default printer, else
// PDF with the file asked for when the document starts.
class QtPrinterSource : public PrinterSource {
public:
    void SetPdfOutput(const QString& path) { pdfOutput_ = path; }
    void SetChosenPrinter(const QString& name) { chosenPrinter_ = name; }
    const QString& chosenPrinter() const { return chosenPrinter_; }

    // Asks for the PDF file when there is no printer; none: 1128 instead.
    std::function<QString()> askOutputFile;

    int PrinterDeviceContext(std::unique_ptr<PrintDevice>& device) override;

private:
    QString pdfOutput_;
    QString chosenPrinter_;
};

} // namespace marlinde
