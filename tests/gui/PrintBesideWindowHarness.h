#pragma once

#include "EditViewHarness.h"
#include "dialogs/ZPrintProgress.h"
#include "print/HouseFonts.h"
#include "print/RecordingPrintDevice.h"
#include "print/SourceFilePrintSource.h"
#include "print/ZPrintJob.h"

#include <QEvent>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace marlinde::test {

// Whether another process could take the directory to rewrite a file in it.
inline bool DirectoryFree(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Counts the paint events a widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A file of another directory printed with the progress dialog over the
// main frame while the harness's editing window stays open on its own file.
// When `repaint`, each page's end asks the window to repaint, as an expose
// does, and the dialog's event loop paints it while the page spools;
// `whileSpooled` runs after each page has gone through.
struct PrintBesideWindow {
    EditHarness& h;
    TempDir dir;
    std::unique_ptr<ZSourceFile> file;

    explicit PrintBesideWindow(EditHarness& harness) : h(harness) {
        std::string source;
        for (int i = 1; i <= 45; ++i)
            source += "int printed" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
        std::ofstream(dir.File("printed.c"), std::ios::binary) << source;
        ExtensionAttributes attributes = MakeAttributes(2);
        attributes.setLinesPerPage(30);
        file =
            std::make_unique<ZSourceFile>(h.app->pagination(), dir.path(), "printed.c", attributes);
        file->Paginate();
        EXPECT_EQ(file->PaginationStatus(), PaginationResult::Paginated);
    }

    struct Printed {
        PrintOutcome result = MessageId::ReasonUnknown;
        std::map<int, std::vector<std::string>> texts; // by page
    };
    Printed Print(bool repaint, const std::function<void(int page)>& whileSpooled = {}) {
        ZPrintProgress progress(h.mainFrame.get());
        RecordingPrinterSource printer;
        printer.make = [&] {
            auto d = std::make_unique<RecordingPrintDevice>(1200, 1600, 600);
            d->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 2}; };
            if (repaint)
                d->onEndPage = [this](int) { h.viewport()->update(); };
            d->afterEndPage = whileSpooled;
            return d;
        };
        PrintSetup setup;
        setup.printer = &printer;
        setup.fonts = DefaultPrintingFonts();
        setup.progress = &progress;
        SourceFilePrintSource source(*file);
        auto job = BeginPrintJob(setup, 1, static_cast<unsigned>(source.PagesToPrint().size()));
        Printed printed;
        printed.result = PrintFile(job, source);
        for (const auto& t : printer.made.at(0)->texts)
            printed.texts[t.page].push_back(t.text);
        return printed;
    }
};

} // namespace marlinde::test
