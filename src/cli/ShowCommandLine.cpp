#include "cli/ShowCommandLine.h"

#include "app/Profile.h"
#include "app/ScriptedPrompts.h"
#include "cli/CliMain.h"
#include "session/ZApp.h"

#include <iostream>
#include <unistd.h>

namespace marlinde {

namespace {

// The command line asks nobody: a question is answered Cancel or No, and the
// category of an unknown extension is not given.
class DecliningPrompts : public ScriptedPrompts {
public:
    DecliningPrompts() { SetDefaultAnswer(PromptAnswer::Cancel); }
};

} // namespace

int RunShowCommand(const std::string& path, const ShowOptions& options) {
    DecliningPrompts prompts;
    ZApp app(Profile::DefaultPath(), prompts, ZApp::ExitProcess);
    app.Start();
    // Showing a file makes its directory current (its tab setting and
    // telltale record apply); the windows' CurDir stays as it was.
    app.currentDirectory().RememberInProfile(false);
    const std::string curDir = app.GetProfileString("Attributes", "CurDir");
    ShowOptions shown = options;
    shown.terminal = isatty(STDOUT_FILENO) != 0;
    shown.errorsToTerminal = isatty(STDERR_FILENO) != 0;
    const int status = ShowFile(app, path, shown, std::cout, std::cerr);
    if (app.GetProfileString("Attributes", "CurDir") != curDir)
        app.WriteProfileString("Attributes", "CurDir", curDir);
    return StatusAfterProfileWrites(app.profile(), status);
}

} // namespace marlinde
