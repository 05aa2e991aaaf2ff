/*
 * Prints one file from the command line. RunPrintFileCommand reads the arguments, starts Qt and a
 * ZApp, has PaginateForPrinting build the paginated ZSourceFile and then runs a print job over its
 * pages. Problems found on the way are reported on standard error and give exit code 1. The
 * printer, prompts and progress objects are locals lent to the job by address, so the job is ended
 * before they go.
 */
#include "shell/PrintFileCommand.h"

#include "app/ExtensionAttributes.h"
#include "app/FileCategory.h"
#include "app/Messages.h"
#include "app/Profile.h"
#include "app/UserPrompts.h"
#include "app/ZApp.h"
#include "engine/PaginationContext.h"
#include "engine/ZSourceFile.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZFileEntry.h"
#include "history/ZTelltale.h"
#include "platform/QtPrinterSource.h"
#include "print/SourceFilePrintSource.h"
#include "print/StreamPrintProgress.h"
#include "print/ZPrintJob.h"

#include <QGuiApplication>

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace marlinde {

namespace {

// A signal handler receives only the signal number, so the progress object to cancel is reached
// through this global. It is set only around a print job.
StreamPrintProgress* g_progress = nullptr;

extern "C" void OnInterrupt(int) {
    if (g_progress != nullptr)
        g_progress->Cancel();
}

// Messages of a run from the command line go to standard error; a question
// is answered with Cancel, since nobody is there to answer it.
class StderrPrompts : public UserPrompts {
public:
    // Cancel is also the answer to a Yes/No question, so a caller has to test for Yes, not for No,
    // before it goes ahead.
    PromptAnswer Ask(int messageId, PromptButtons buttons, PromptIcon, std::string_view arg1,
                     std::string_view arg2) override {
        std::cerr << "marlinde: " << FormatMessage(messageId, arg1, arg2) << '\n';
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Cancel;
    }
    bool AskCategory(CategoryRequest&) override { return false; }
};

// The file paginated as the windows would: its directory current, its
// attributes from the telltale record or its extension. 0, or the exit code
// after saying why not.
int PaginateForPrinting(ZApp& app, PaginationContext& context, const std::string& path,
                        std::unique_ptr<ZSourceFile>& file) {
    std::error_code ec;
    // The overload with an error code reports failure through ec instead of throwing.
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    const std::string name = full.filename().string();
    struct stat st {};
    // A path ending in a slash, such as "src/", has no filename and is refused without calling
    // stat.
    if (ec || name.empty() || ::stat(full.c_str(), &st) != 0) {
        std::cerr << "marlinde: " << FormatMessage(errno == ENOENT || ec ? 1029 : 1042, path)
                  << '\n';
        return 1;
    }
    // stat follows symbolic links, so a link to a regular file passes; directories and devices do
    // not.
    if (!S_ISREG(st.st_mode)) {
        std::cerr << "marlinde: " << FormatMessage(1033, path) << '\n';
        return 1;
    }
    const std::string directory = ZCurrentDirectory::Normalize(full.parent_path().string());
    // Must come before the telltale lookups and IsWritable below, which answer for the current
    // directory.
    app.currentDirectory().Set(directory);
    const ZFileEntry entry = ZFileEntry::FromName(name, true, static_cast<uint32_t>(st.st_mtime));
    ExtensionAttributes attributes;
    // A stored record wins over the extension. Only without one can the file be refused as
    // unclassified, since nobody is there to choose a category.
    if (auto stored = app.telltale().StoredAttributes(entry)) {
        attributes = *stored;
    } else {
        attributes.InitForFile(app, name);
        if (attributes.category() == static_cast<int>(FileCategory::Unclassified)) {
            std::cerr << "marlinde: " << name << ": the extension of this file is not known\n";
            return 1;
        }
    }
    context.prompts = &app.prompts();
    file = std::make_unique<ZSourceFile>(context, directory, name, attributes);
    file->SetDirectoryWritable(app.currentDirectory().IsWritable());
    ZTelltale& telltale = app.telltale();
    // The file keeps this lookup after the function has returned, so the local entry is copied in,
    // while the telltale belongs to app and can be captured by reference.
    file->SetStoredPagesLookup([&telltale, entry] { return telltale.StoredPages(entry); });
    file->Paginate();
    if (const int status = file->PaginationStatus(); status != 0) {
        // A status from 1000 up is used as a message id; a smaller one gets the general line.
        if (status >= 1000)
            std::cerr << "marlinde: " << FormatMessage(status, name) << '\n';
        else
            std::cerr << "marlinde: " << name << ": not paginated\n";
        return 1;
    }
    return 0;
}

} // namespace

std::optional<int> RunPrintFileCommand(int argc, char** argv) {
    std::string file, output, printerName;
    bool wanted = false;
    // An option counts only when a value follows, and that value is taken whatever it looks like:
    // "--print-file --output x.pdf" makes "--output" the file and ignores x.pdf. A repeated option
    // overrides the earlier one, and unknown arguments are skipped.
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
    // Qt reads the platform variable when the application object is created, so it had to be set
    // above. Declared ahead of the objects that use Qt, this one is destroyed after them.
    std::unique_ptr<QGuiApplication> gui;
    if (QGuiApplication::instance() == nullptr)
        gui = std::make_unique<QGuiApplication>(argc, argv);

    StderrPrompts prompts;
    ZApp app(Profile::DefaultPath(), prompts);
    app.Start();
    // Declared before the source file built on it, and so destroyed after it.
    PaginationContext context;
    std::unique_ptr<ZSourceFile> paginated;
    if (const int error = PaginateForPrinting(app, context, file, paginated); error != 0)
        return error;
    SourceFilePrintSource source(*paginated);
    const auto due = static_cast<unsigned>(source.PagesToPrint().size());
    // Having nothing to print is not a failure, hence 0; no printer or signal handler has been set
    // up yet.
    if (due == 0) {
        std::cerr << "marlinde: " << file << ": no pages to print\n";
        return 0;
    }

    QtPrinterSource printer;
    if (!output.empty())
        printer.SetPdfOutput(QString::fromStdString(output));
    if (!printerName.empty())
        printer.SetChosenPrinter(QString::fromStdString(printerName));

    StreamPrintProgress progress(std::cerr);
    g_progress = &progress;
    // The pointer is set before the handler is installed, so an interrupt finds the progress
    // object from the start.
    auto previous = std::signal(SIGINT, OnInterrupt);

    PrintSetup setup;
    setup.printer = &printer;
    setup.fonts = app.printingFonts();
    setup.linesPerPage = app.linesPerPage();
    setup.progress = &progress;
    setup.prompts = &prompts;
    auto job = BeginPrintJob(setup, 1, due);
    const int result = PrintFile(job, source);
    // Ends the job while the interrupt handler is still in place and the objects lent through
    // setup still exist.
    job.reset();

    // Undone in reverse order: the former handler is back before the pointer is cleared and
    // progress goes out of scope.
    std::signal(SIGINT, previous);
    g_progress = nullptr;
    return result == 0 ? 0 : 1;
}

} // namespace marlinde
