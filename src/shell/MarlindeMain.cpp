#include "shell/MarlindeMain.h"

#include "cli/CliMain.h"
#include "cli/CommandLine.h"
#include "device/CairoPrinterSource.h"
#include "overview/ZOverFrame.h"
#include "shell/WindowsMain.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace marlinde {

void ChooseQtPlatform(bool batch) {
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen && *chosen)
        return;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // A batch command never shows a window, and a stale DISPLAY (an ssh
    // session without forwarding) must not make it fail.
    if (batch || (!set("DISPLAY") && !set("WAYLAND_DISPLAY")))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

int MarlindeMain(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!ParseCommandLine(argc, argv, cl, error))
        return ReportUsageError(error);
    using C = CommandLine::Command;
    if (cl.command == C::Windows)
        return RunWindows(
            argv[0], cl.paths.empty() ? std::string() : cl.paths.front(),
            WindowsSetup{[](ZMainFrame& frame, ZApp& app) { ZOverFrame::Open(frame, app); }});
    // Printing goes without Qt: Cairo draws, CUPS prints.
    auto printers = [](const std::string& pdfOutput) -> std::unique_ptr<PrinterSource> {
        auto printer = std::make_unique<CairoPrinterSource>();
        printer->SetPdfOutput(pdfOutput);
        return printer;
    };
    return RunCommand(cl, printers);
}

} // namespace marlinde
