/*
 * Serves the --show command in the terminal: the arguments become ShowOptions and a path, and a
 * well-formed line then starts a ZApp and prints through ShowFile, with DecliningPrompts answering
 * whatever would be asked.
 */
#include "shell/ShowCommandLine.h"

#include "app/Profile.h"
#include "app/ScriptedPrompts.h"
#include "app/ShowCommand.h"
#include "app/ZApp.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace marlinde {

namespace {

// The command line asks nobody: a question is answered Cancel or No, and the
// category of an unknown extension is not given.
class DecliningPrompts : public ScriptedPrompts {
public:
    DecliningPrompts() { SetDefaultAnswer(PromptAnswer::Cancel); }
};

} // namespace

std::optional<int> RunShowCommand(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "--show")
        return std::nullopt;
    ShowOptions options;
    std::string path;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--kinds") {
            options.kinds = true;
        } else if (arg == "--width" && i + 1 < argc) {
            char* end = nullptr;
            const long width = std::strtol(argv[++i], &end, 10);
            // "80x" leaves end at the x, an empty value gives 0, and an overflowing one gives
            // LONG_MAX, so all three are rejected here.
            if (*end != '\0' || width < 1 || width > 1000) {
                std::cerr << "marlinde: --width needs a number from 1 to 1000\n";
                return 2;
            }
            options.width = static_cast<int>(width);
        } else if (path.empty() && !arg.empty() && arg[0] != '-') {
            // A second file name finds path already set and ends in the usage message.
            path = arg;
        } else {
            std::cerr << "marlinde: usage: marlinde --show FILE [--kinds] [--width N]\n";
            return 2;
        }
    }
    if (path.empty()) {
        std::cerr << "marlinde: usage: marlinde --show FILE [--kinds] [--width N]\n";
        return 2;
    }
    // Declared before app, which is given them, so that they are destroyed after it.
    DecliningPrompts prompts;
    ZApp app(Profile::DefaultPath(), prompts);
    app.Start();
    return ShowFile(app, path, options, std::cout, std::cerr);
}

} // namespace marlinde
