#include "app/Profile.h"
#include "app/ScriptedPrompts.h"
#include "app/SettingsReport.h"
#include "app/Version.h"
#include "app/ZApp.h"
#include "shell/PrintFileCommand.h"
#include "shell/ShowCommandLine.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (auto code = marlinde::RunPrintFileCommand(argc, argv))
        return *code;
    if (auto code = marlinde::RunShowCommand(argc, argv))
        return *code;
    std::printf("Marlinde %s\n", marlinde::Version());
    // Nothing is asked yet: no prompt is ever shown by reading the settings.
    marlinde::ScriptedPrompts prompts;
    marlinde::ZApp app(marlinde::Profile::DefaultPath(), prompts);
    app.LoadSettings();
    app.LoadEditorSettings();
    std::fputs(marlinde::SettingsReport(app).c_str(), stdout);
    return 0;
}
