#include "shell/WindowsMain.h"

#include "app/HandOverCommand.h"
#include "app/Profile.h"
#include "dialogs/SettingsCommands.h"
#include "platform/QtInstanceLink.h"
#include "platform/QtQuitSignals.h"
#include "resources/IconStrip.h"
#include "session/ZApp.h"
#include "shell/QtPrompts.h"
#include "shell/ZMainFrame.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace marlinde {

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

constexpr const char* kBatchCommands =
    "The commands marlinde --print, --update, --fallback, --status, --stats and --show\n"
    "need no display (see marlinde --help).\n";

// Qt ends the program when it cannot reach the display it was given (a stale
// DISPLAY): that is said plainly and the program exits 1, with no core dump.
void WindowsQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "marlinde: the windows cannot be opened on the display %s: %s\n%s",
                     display && *display ? display : "", text.toLocal8Bit().constData(),
                     kBatchCommands);
        std::fflush(stderr);
        _exit(1);
    }
    if (type == QtCriticalMsg || std::getenv("MARLINDE_QT_MESSAGES"))
        std::fprintf(stderr, "marlinde: %s\n", text.toLocal8Bit().constData());
}

// The start request's text as the overview takes it: a path relative to where
// the program was started is made absolute, since the instance that serves
// it may run elsewhere.
std::string StartText(const std::string& path) {
    if (path.empty())
        return path;
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString();
}

} // namespace

bool DisplayAvailable() {
    return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

int RunWindows(const char* programName, const std::string& path, const WindowsSetup& setup) {
    if (!DisplayAvailable()) {
        std::fprintf(stderr,
                     "marlinde: there is no display to open the windows on (neither DISPLAY "
                     "nor WAYLAND_DISPLAY is set).\n%s",
                     kBatchCommands);
        return 1;
    }
    qInstallMessageHandler(WindowsQtMessages);
    int qtArgc = 1;
    char* qtArgv[] = {const_cast<char*>(programName), nullptr};
    QApplication qtApp(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Marlinde"));
    QApplication::setDesktopFileName(QStringLiteral("marlinde"));
    InitResources();
    QApplication::setWindowIcon(ResourceIcon(QStringLiteral("marlinde")));
    const std::string text = StartText(path);

    // The settings, the first-start attribute entries, the editor settings.
    QtPrompts prompts;
    ZApp app(Profile::DefaultPath(), prompts, ZApp::ExitProcess);
    app.setProgramPath(QApplication::applicationFilePath().toStdString());
    IconStrip::Instance();
    app.Start();

    ZMainFrame frame(app);
    prompts.SetParent(&frame);
    InstallCategoryDialog(prompts, &frame);

    // A running instance takes the request; this one then ends without a
    // window.
    QtInstanceLink link;
    switch (link.Start(FormOpenCommand(text))) {
    case QtInstanceLink::Role::HandedOver:
        return 0;
    case QtInstanceLink::Role::Refused:
        std::fprintf(stderr, "marlinde: the running Marlinde refused to open %s\n", text.c_str());
        return 1;
    case QtInstanceLink::Role::NoAnswer:
        std::fputs("marlinde: a Marlinde is running but does not answer\n", stderr);
        return 1;
    case QtInstanceLink::Role::Alone:
        std::fprintf(stderr,
                     "marlinde: %s cannot be served; a second start will open a second "
                     "window\n",
                     QtInstanceLink::ServerName().toLocal8Bit().constData());
        break;
    case QtInstanceLink::Role::Server:
        break;
    }
    link.SetHandler([&frame](const std::string& handed) { frame.HandOver(handed); });

    // Test hook: every start-up and hand-over text, one per line.
    if (const char* log = std::getenv("MARLINDE_OPEN_LOG"); log && *log) {
        frame.SetOpenPathHook([file = std::string(log)](const std::string& opened) {
            std::ofstream(file, std::ios::app) << opened << '\n';
        });
    }

    // From here a signal ends the run as a close does.
    QtQuitSignals quitSignals;
    if (setup.openOverview)
        setup.openOverview(frame, app);
    if (QMdiSubWindow* active = frame.CurrentWindow())
        active->showMaximized();
    frame.show();
    frame.OpenPath(text);
    return qtApp.exec();
}

} // namespace marlinde
