#pragma once

#include <string>
#include <vector>

namespace marlinde {

// What the program was asked to do from the shell. The batch commands use the
// same model calls as the windows; a bare path opens that file in the windows.
struct CommandLine {
    enum class Command {
        Windows,
        Help,
        Version,
        Settings,
        Print,
        Update,
        Fallback,
        Status,
        Stats,
        Show,
        Classify,
        ListPrinters,
    };

    Command command = Command::Windows;
    std::vector<std::string> paths;
    std::string output;                    // --output FILE.pdf
    std::string printer;                   // --printer NAME
    std::vector<std::string> printOptions; // -o NAME=VALUE, in order, for the printer
    bool all = false;       // a directory contributes every file, not the profile's filter
    bool yes = false;       // confirmations and warnings answered OK/Yes when no one can be asked
    bool precis = false;    // binary files printed as a precis instead of skipped
    bool kinds = false;     // --show: draw kind before each line
    int width = 0;          // --show: display width, 0 = the file's line width
    bool recursive = false; // a directory contributes every directory below it too
    std::string name;       // --classify: display name
    bool commentGiven = false;
    std::string comment; // --classify: comment code of a text extension
};

// Reads argv. Returns true when the command line is well formed; otherwise
// `error` says what is wrong (the caller shows it with the usage and exits 2).
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& result, std::string& error);

// The text of --help.
std::string UsageText();

} // namespace marlinde
