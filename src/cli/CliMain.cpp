/*
 * Runs the command chosen by ParseCommandLine and turns its outcome into an exit status.
 * RunCommand answers the help, version and settings commands itself and passes the others to their
 * own functions. The two helpers keep error reporting uniform: one for wrong usage, one for
 * profile writes that failed.
 */
#include "cli/CliMain.h"

#include "app/Messages.h"
#include "app/Profile.h"
#include "app/ScriptedPrompts.h"
#include "app/Version.h"
#include "cli/ClassifyCommand.h"
#include "cli/CommandLine.h"
#include "cli/SettingsReport.h"
#include "cli/ShowCommandLine.h"
#include "session/ZApp.h"

#include <cstdio>

namespace marlinde {

int ReportUsageError(const std::string& error) {
    // The error and the synopsis only: the whole help would scroll the error
    // off the screen.
    const std::string usage = UsageText();
    // The synopsis ends at the first blank line of the help text; the + 1 keeps the newline that
    // closes its last line.
    std::fprintf(stderr, "marlinde: %s\n\n%s\nRun marlinde --help for the commands and options.\n",
                 error.c_str(), usage.substr(0, usage.find("\n\n") + 1).c_str());
    return 2;
}

int StatusAfterProfileWrites(const Profile& profile, int status, bool shown) {
    const int error = profile.writeError();
    if (error == 0)
        return status;
    if (!shown)
        std::fprintf(stderr, "marlinde: %s\n",
                     FormatMessage(MessageForErrno(error), profile.path()).c_str());
    // An earlier failure keeps its own status, so 2 stays 2, while a success becomes 1.
    return status != 0 ? status : 1;
}

int RunCommand(const CommandLine& cl, const PrinterSourceFactory& printers) {
    using C = CommandLine::Command;
    switch (cl.command) {
    case C::Help:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case C::Version:
        std::printf("Marlinde %s\n", Version());
        return 0;
    case C::Settings: {
        std::printf("Marlinde %s\n", Version());
        ScriptedPrompts prompts; // reading the settings never asks anything
        ZApp app(Profile::DefaultPath(), prompts, ZApp::ExitProcess);
        app.LoadSettings();
        app.LoadEditorSettings();
        std::fputs(SettingsReport(app).c_str(), stdout);
        std::fputs("See marlinde --help for the batch commands.\n", stdout);
        return 0;
    }
    case C::Classify:
        return RunClassifyCommand(cl);
    case C::Show:
        // front() needs the one path that ParseCommandLine demands for --show.
        return RunShowCommand(cl.paths.front(), ShowOptions{cl.kinds, cl.width});
    case C::ListPrinters:
        return ListPrintersCommand();
    // Print, update, fallback, status and stats arrive here. So would Windows, which the caller
    // has to deal with before calling.
    default:
        return RunBatch(cl, printers);
    }
}

} // namespace marlinde
