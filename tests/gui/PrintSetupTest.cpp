/*
 * Checks that the print setup dialog and the printer source agree on a choice. One test confirms
 * the dialog untouched and expects output file, paper and margins to survive the trip; the other
 * carries copy counts from the source's options to a QPrinter without opening the dialog.
 */
#include "FrameTestSupport.h"
#include "device/CairoPrinterSource.h"
#include "platform/QtPrintSetup.h"

#include <QDialog>
#include <QPrinter>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

TEST(PrintSetup, OkWithoutChangesKeepsTheRunsChoice) {
    test::EnsureApplication();
    test::TempDir dir;
    CairoPrinterSource printer;
    printer.SetPdfOutput(dir.File("run.pdf"));
    // A5 landscape, margins of its own.
    printer.SetPaper(PaperLayout{595.3, 419.5, SheetMargins{10, 12, 14, 16}});
    QString title;
    // Must be registered before RunPrintSetup, which blocks until the dialog closes.
    test::WhenModalShows([&](QWidget* modal) {
        title = modal->windowTitle();
        qobject_cast<QDialog*>(modal)->accept();
    });
    ASSERT_TRUE(RunPrintSetup(printer, nullptr));
    EXPECT_EQ(title, "Print Setup");
    EXPECT_EQ(printer.pdfOutput(), dir.File("run.pdf"));
    ASSERT_TRUE(printer.paper());
    // The size may come back slightly rounded, so one unit of slack is allowed; the margins are
    // held to a tenth.
    EXPECT_NEAR(printer.paper()->width, 595.3, 1.0);
    EXPECT_NEAR(printer.paper()->height, 419.5, 1.0);
    EXPECT_NEAR(printer.paper()->margins.left, 10, 0.1);
    EXPECT_NEAR(printer.paper()->margins.top, 12, 0.1);
    EXPECT_NEAR(printer.paper()->margins.right, 14, 0.1);
    EXPECT_NEAR(printer.paper()->margins.bottom, 16, 0.1);
}

TEST(PrintSetup, TheDialogOpensOnTheChosenCopies) {
    test::EnsureApplication();
    const struct {
        const char* copies;
        int shown;
    } cases[] = {{"3", 3}, {"x", 1}, {"-2", 1}, {"", 1}};
    // Text that is not a positive number falls back to one copy: "3" shows 3, while "x" and "-2"
    // show 1.
    for (const auto& c : cases) {
        CairoPrinterSource printer;
        printer.SetOptions({{"media", "A5"}, {"copies", c.copies}});
        QPrinter configured(QPrinter::HighResolution);
        configured.setOutputFormat(QPrinter::PdfFormat);
        ShowChoice(printer, configured);
        EXPECT_EQ(configured.copyCount(), c.shown) << c.copies;
    }
}

} // namespace
} // namespace marlinde
