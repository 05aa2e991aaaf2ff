#pragma once

#include "print/PrinterSource.h"

#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace marlinde {

// The printer of a run: a PDF file when one is set, else the printer chosen
// with "P&rint  Setup..." (by name), else the system's default printer, else
// PDF with the file asked for when the document starts.
class QtPrinterSource : public PrinterSource {
public:
    void SetPdfOutput(const QString& path) { pdfOutput_ = path; }
    void SetChosenPrinter(const QString& name) { chosenPrinter_ = name; }
    const QString& chosenPrinter() const { return chosenPrinter_; }

    // What "P&rint  Setup..." chose: the printer (or a PDF file) and its page
    // layout, used for the rest of the run.
    void Choose(const QPrinter& configured);
    // Runs the platform's printer set-up dialog over the current choice;
    // true when it was confirmed.
    bool PrintSetup(QWidget* parent);

    // Asks for the PDF file when there is no printer; none: 1128 instead.
    std::function<QString()> askOutputFile;

    int PrinterDeviceContext(std::unique_ptr<PrintDevice>& device) override;
    // For measuring only (the house style's capacities): the run's printer,
    // or, when there is none, the PDF device on A4 portrait that printing
    // would fall back to.
    int MeasuringDeviceContext(std::unique_ptr<PrintDevice>& device);

private:
    int MakeDevice(std::unique_ptr<PrintDevice>& device, bool pdfStandIn);

    QString pdfOutput_;
    QString chosenPrinter_;
    std::optional<QPageLayout> layout_;
};

} // namespace marlinde
