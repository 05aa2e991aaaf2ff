#include "shell/MarlindeMain.h"

#include "cli/CliMain.h"
#include "cli/CommandLine.h"
#include "overview/ZOverFrame.h"
#include "platform/QtPrinterSource.h"
#include "shell/WindowsMain.h"

#include <QApplication>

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

namespace {

// Qt's own chatter (a missing XDG_RUNTIME_DIR, font fallbacks) is no message
// of the program's; a batch run shows only its own, and Qt's fatal ones.
void BatchQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg || std::getenv("MARLINDE_QT_MESSAGES"))
        std::fprintf(stderr, "marlinde: %s\n", text.toLocal8Bit().constData());
}

} // namespace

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
    auto printers = [](const std::string& pdfOutput) -> std::unique_ptr<PrinterSource> {
        auto printer = std::make_unique<QtPrinterSource>();
        if (!pdfOutput.empty())
            printer->SetPdfOutput(QString::fromStdString(pdfOutput));
        return printer;
    };
    if (cl.command != C::Print)
        return RunCommand(cl, printers);
    ChooseQtPlatform(true);
    qInstallMessageHandler(BatchQtMessages);
    // Fonts, printers and PDF output need the application object; no window
    // is ever created in batch mode.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qtApp(qtArgc, qtArgv);
    return RunCommand(cl, printers);
}

} // namespace marlinde
