#include "shell/PrintFileCommand.h"

#include "app/Messages.h"
#include "app/Profile.h"
#include "app/UserPrompts.h"
#include "app/ZApp.h"
#include "platform/QtPrinterSource.h"
#include "print/PlainTextPrintSource.h"
#include "print/StreamPrintProgress.h"
#include "print/ZPrintJob.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace marlinde {

namespace {

StreamPrintProgress* g_progress = nullptr;

extern "C" void OnInterrupt(int) {
    if (g_progress != nullptr)
        g_progress->Cancel();
}

// Messages of a run from the command line go to standard error; a question
// is answered with Cancel, since nobody is there to answer it.
class StderrPrompts : public UserPrompts {
public:
    PromptAnswer Ask(int messageId, PromptButtons buttons, PromptIcon, std::string_view arg1,
                     std::string_view arg2) override {
        std::cerr << "marlinde: " << FormatMessage(messageId, arg1, arg2) << '\n';
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
    bool AskCategory(CategoryRequest&) override { return false; }
};

} // namespace

std::optional<int> RunPrintFileCommand(int argc, char** argv) {
    std::string file, output, printerName;
    bool wanted = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--print-file" && hasValue) {
            wanted = true;
            file = argv[++i];
        } else if (arg == "--output" && hasValue) {
            output = argv[++i];
        } else if (arg == "--printer" && hasValue) {
            printerName = argv[++i];
        }
    }
    if (!wanted)
        return std::nullopt;

    // Printing needs fonts, not a screen: without a display, draw off screen.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QGuiApplication> app;
    if (QGuiApplication::instance() == nullptr)
        app = std::make_unique<QGuiApplication>(argc, argv);

    StderrPrompts prompts;
    ZApp settings(Profile::DefaultPath(), prompts);
    settings.LoadSettings();
    PlainTextPrintSource source(file, settings.lineWidth(), settings.linesPerPage(),
                                settings.tabDefault());
    if (!source.Load()) {
        std::cerr << "marlinde: cannot read " << file << '\n';
        return 1;
    }

    QtPrinterSource printer;
    if (!output.empty())
        printer.SetPdfOutput(QString::fromStdString(output));
    if (!printerName.empty())
        printer.SetChosenPrinter(QString::fromStdString(printerName));

    StreamPrintProgress progress(std::cerr);
    g_progress = &progress;
    auto previous = std::signal(SIGINT, OnInterrupt);

    PrintSetup setup;
    setup.printer = &printer;
    setup.fonts = settings.printingFonts();
    setup.linesPerPage = settings.linesPerPage();
    setup.progress = &progress;
    setup.prompts = &prompts;
    auto job = BeginPrintJob(setup, 1, static_cast<unsigned>(source.PageCount()));
    const int result = PrintFile(job, source);
    job.reset();

    std::signal(SIGINT, previous);
    g_progress = nullptr;
    return result == 0 ? 0 : 1;
}

} // namespace marlinde
