/*
 * Prints a four-page file to a recording printer with the progress dialog attached, and checks
 * what the dialog shows and how its cancel button ends the run. ProgressRun holds the window,
 * dialog, printer and file. Its Print begins the job, hooks the end of each page on the recording
 * device and then runs PrintFile, so the hook samples the dialog while the job is still going. The
 * tests read those samples, the outcome and the device's events afterwards.
 */
#include "dialogs/ZPrintProgress.h"
#include "../unit/print/FakePrintSource.h"
#include "print/HouseFonts.h"
#include "print/RecordingPrintDevice.h"
#include "print/ZPrintJob.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

using printtest::CodePage;
using printtest::FakePrintSource;

// QApplication keeps referring to argc and argv after its constructor returns, so they are static.
// Qt allows one application object per process, hence the instance check before creating one.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "marlinde_gui_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

// Member order matters: progress takes the address of mainWindow, so the window is built first and
// destroyed after the dialog.
struct ProgressRun {
    QWidget mainWindow;
    ZPrintProgress progress{&mainWindow};
    RecordingPrinterSource printer;
    FakePrintSource file;
    std::vector<std::pair<QString, QString>> seen;
    bool blockedWhilePrinting = true;

    ProgressRun() {
        printer.make = [] {
            auto d = std::make_unique<RecordingPrintDevice>(1200, 1600, 600);
            d->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 2}; };
            return d;
        };
        for (unsigned p = 1; p <= 4; ++p)
            file.pages.push_back(CodePage(FakePrintSource::Page(p), "t", p * 10));
    }
    PrintOutcome Print(const std::function<void(RecordingPrintDevice&)>& prepare = {}) {
        PrintSetup setup;
        setup.printer = &printer;
        setup.fonts = DefaultPrintingFonts();
        setup.progress = &progress;
        auto job = BeginPrintJob(setup, 1, 4);
        // The device exists once BeginPrintJob has run, so hooks can't be set earlier; at(0)
        // throws if the job made none.
        RecordingPrintDevice& device = *printer.made.at(0);
        device.onEndPage = [this](int) {
            seen.emplace_back(progress.findChild<QLabel*>("ctl1093")->text(),
                              progress.findChild<QLabel*>("ctl1094")->text());
            // The result is ANDed over the pages, so one page with the dialog hidden, not modal or
            // its button disabled leaves it false for the whole run.
            blockedWhilePrinting = blockedWhilePrinting && progress.isVisible() &&
                                   QApplication::activeModalWidget() == &progress &&
                                   progress.findChild<QPushButton*>("ctl2")->isEnabled();
        };
        // Runs after the default hook is in place, so a test may replace onEndPage; seen then
        // stays empty.
        if (prepare)
            prepare(device);
        return PrintFile(job, file);
    }
};

TEST(ZPrintProgress, ShowsTheLinesAndBlocksTheMainWindow) {
    EnsureApplication();
    ProgressRun run;
    run.mainWindow.show();
    ASSERT_EQ(run.Print(), PrintResult::Printed);
    ASSERT_EQ(run.seen.size(), 4u);
    EXPECT_EQ(run.seen[1].first, "File A.C, number 1 of 1.");
    EXPECT_EQ(run.seen[1].second, "Page 2, number 2 of 4.");
    EXPECT_TRUE(run.blockedWhilePrinting);
    EXPECT_FALSE(run.progress.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(run.progress.windowTitle(), "Printing");
}

TEST(ZPrintProgress, CancelButtonStopsTheRun) {
    EnsureApplication();
    ProgressRun run;
    // The click waits in the event queue while page 2 spools.
    const PrintOutcome result = run.Print([&run](RecordingPrintDevice& device) {
        device.onEndPage = [&run](int page) {
            // Posted to the queue, not called directly, so the click isn't handled inside this
            // device callback but when events are next processed.
            if (page == 2)
                QMetaObject::invokeMethod(run.progress.findChild<QPushButton*>("ctl2"),
                                          &QPushButton::click, Qt::QueuedConnection);
        };
    });
    // A cancelled run comes back as a failed end of page, and the abort must be the last thing the
    // device recorded.
    EXPECT_EQ(result, MessageId::EndPageFailed);
    EXPECT_TRUE(run.progress.Cancelled());
    EXPECT_EQ(run.printer.made.at(0)->events.back(), "AbortDocument");
    EXPECT_FALSE(run.progress.isVisible());
}

} // namespace
} // namespace marlinde
