/*
 * Turns the argument list into a CommandLine, or into one error text, and holds the help text.
 * ParseCommandLine works in two passes: a loop reads the arguments in any order and checks each
 * value by itself, then a series of tests checks that the options and the number of paths suit the
 * command. The tests must wait for the loop's end, because the command may come after its options.
 * The commands that run later rely on these path counts and do not repeat the checks.
 */
#include "cli/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace marlinde {

namespace {

struct CommandName {
    std::string_view option;
    CommandLine::Command command;
};

// Names are compared whole, so abbreviations such as --stat are not accepted. A command added here
// also needs its path count checked in the switch at the end of ParseCommandLine; without a case
// of its own it must have at least one path.
constexpr CommandName kCommands[] = {
    {"--help", CommandLine::Command::Help},
    {"--version", CommandLine::Command::Version},
    {"--settings", CommandLine::Command::Settings},
    {"--print", CommandLine::Command::Print},
    {"--update", CommandLine::Command::Update},
    {"--fallback", CommandLine::Command::Fallback},
    {"--status", CommandLine::Command::Status},
    {"--stats", CommandLine::Command::Stats},
    {"--show", CommandLine::Command::Show},
    {"--classify", CommandLine::Command::Classify},
    {"--list-printers", CommandLine::Command::ListPrinters},
};

// Reads a plain decimal number from 1 to 255 and leaves width untouched on failure. Signs and
// blanks are refused, leading zeros are not: "0080" gives 80. Zero has to be refused because the
// later test of result.width takes 0 as not given.
bool ParseWidth(std::string_view text, int& width) {
    // At most four digits means at most 9999, so the sum below cannot overflow before the range is
    // checked.
    if (text.empty() || text.size() > 4)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // "120" builds up as 1, 12, 120.
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 255)
        return false;
    width = value;
    return true;
}

} // namespace

// Returns true when the command line can be run. On false, error holds the reason and result may
// be partly filled, so it should not be used.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& result, std::string& error) {
    // Clears what an earlier call may have left, since paths and printer options are appended.
    result = CommandLine{};
    bool commandGiven = false;
    bool optionsEnded = false;
    bool outputGiven = false;
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as an empty string, and an empty argument counts as a path.
        std::string_view arg = argv[i] ? argv[i] : "";
        // A lone "-" is a path as well, and after "--" everything is, so a file named "--all" can
        // be given as "-- --all".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            result.paths.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--option=value" is accepted for the options that take a value.
        std::string_view value;
        bool hasValue = false;
        // Cuts at the first equals sign only: "--output=a=b.pdf" gives the value "a=b.pdf". With
        // "-o media=A4" the sign is in the next argument, so nothing is cut here. "--name=" has a
        // value, an empty one, and does not reach for the next argument.
        if (auto eq = arg.find('='); eq != std::string_view::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Leaves the option's value in value, from after the equals sign or else from the next
        // argument, and sets error when there is none. Call it once per option: it moves i forward
        // so that the loop does not read the value again as a path or option.
        auto takeValue = [&](std::string_view name) -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= argc || !argv[i + 1]) {
                error = std::string(name) + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like, so "--name --all" sets the name
            // to "--all".
            value = argv[++i];
            return true;
        };

        bool matched = false;
        for (const auto& c : kCommands) {
            if (arg == c.option) {
                if (hasValue) {
                    error = std::string(arg) + " takes no value";
                    return false;
                }
                // Repeating the same command is accepted: "--print a --print b" prints both paths.
                // Two different ones are refused.
                if (commandGiven && result.command != c.command) {
                    error = "only one command may be given";
                    return false;
                }
                commandGiven = true;
                result.command = c.command;
                matched = true;
                break;
            }
        }
        if (matched)
            continue;

        // Replaces a command given before it, so "--print a -h" shows the help. A different
        // command after it meets the test above and is refused.
        if (arg == "-h") {
            result.command = CommandLine::Command::Help;
            commandGiven = true;
        } else if (arg == "-o") {
            // As for lp: a printer option, NAME=VALUE.
            if (!takeValue(arg))
                return false;
            // The name and the value must both be there: "=A4", "media" and "media=" are refused,
            // "number-up=2" passes. The text is stored whole, and repeated options keep their
            // order.
            const auto eq = value.find('=');
            if (eq == 0 || eq == std::string_view::npos || eq + 1 == value.size()) {
                error = "-o needs a printer option NAME=VALUE (the PDF file is given with "
                        "--output)";
                return false;
            }
            result.printOptions.emplace_back(value);
        } else if (arg == "--printer") {
            if (!takeValue(arg))
                return false;
            // An empty name is refused because the tests after the loop take an empty printer as
            // not given. When the option is repeated, the last name counts.
            if (value.empty()) {
                error = "--printer needs a printer's name";
                return false;
            }
            result.printer = std::string(value);
        } else if (arg == "--output") {
            if (!takeValue(arg))
                return false;
            if (value.empty()) {
                error = "--output needs a file name";
                return false;
            }
            // Unlike --printer, a second --output is an error rather than a replacement.
            if (outputGiven) {
                error = "--output may be given once";
                return false;
            }
            outputGiven = true;
            result.output = std::string(value);
        } else if (arg == "--width") {
            if (!takeValue(arg))
                return false;
            if (!ParseWidth(value, result.width)) {
                error = "--width needs a number from 1 to 255";
                return false;
            }
        } else if (arg == "--name") {
            if (!takeValue(arg))
                return false;
            if (value.size() > 16) {
                error = "--name takes at most 16 characters";
                return false;
            }
            // An empty name is stored but counts as not given in the tests below.
            result.name = std::string(value);
        } else if (arg == "--comment") {
            if (!takeValue(arg))
                return false;
            if (value.size() > 4) {
                error = "--comment takes at most 4 characters";
                return false;
            }
            // The flag tells an empty comment code from no --comment at all; the string alone
            // could not.
            result.commentGiven = true;
            result.comment = std::string(value);
        } else if (hasValue) {
            error = "unknown option " + std::string(arg);
            return false;
        } else if (arg == "--all") {
            result.all = true;
        } else if (arg == "--yes" || arg == "-y") {
            result.yes = true;
        } else if (arg == "--precis") {
            result.precis = true;
        } else if (arg == "--kinds") {
            result.kinds = true;
        } else if (arg == "--recursive" || arg == "-r") {
            result.recursive = true;
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }

    using C = CommandLine::Command;
    // From here on the order of the options no longer matters: "--output x.pdf --print a" and
    // "--print a --output x.pdf" give the same result.
    const C cmd = result.command;
    // These three run whatever else was given: paths and options that would not suit them are
    // ignored.
    if (cmd == C::Help || cmd == C::Version || cmd == C::Settings)
        return true;
    // The next tests tie each option to its command. The first one that fails supplies the error,
    // so a single problem is reported even when there are several.
    if (outputGiven && cmd != C::Print) {
        error = "--output belongs to --print";
        return false;
    }
    if ((!result.printer.empty() || !result.printOptions.empty()) && cmd != C::Print) {
        error = "--printer and -o belong to --print";
        return false;
    }
    if (!result.printer.empty() && outputGiven) {
        error = "give --printer or --output, not both";
        return false;
    }
    // A width of 0 stands for not given, which ParseWidth can never store.
    if ((result.kinds || result.width) && cmd != C::Show) {
        error = "--kinds and --width belong to --show";
        return false;
    }
    if ((!result.name.empty() || result.commentGiven) && cmd != C::Classify) {
        error = "--name and --comment belong to --classify";
        return false;
    }
    // Fallback and show work on one named path, classify on an extension and the windows on at
    // most one file, so there is no tree to walk.
    if (result.recursive &&
        (cmd == C::Fallback || cmd == C::Show || cmd == C::Windows || cmd == C::Classify)) {
        error = "--recursive belongs to --print, --update, --status and --stats";
        return false;
    }
    if (result.all &&
        (cmd == C::Fallback || cmd == C::Show || cmd == C::Windows || cmd == C::Classify)) {
        error = "--all belongs to --print, --update, --status and --stats";
        return false;
    }
    switch (cmd) {
    // No entry of kCommands selects Windows, so this case is reached when no command was given. No
    // path at all is fine here.
    case C::Windows:
        if (result.paths.size() > 1) {
            error = "give one file to open, or a command";
            return false;
        }
        if (result.yes || result.precis) {
            error = "--yes and --precis belong to a command";
            return false;
        }
        return true;
    case C::Classify:
        // The first path is the extension and the second the category. Whether the category word
        // is known is left to RunClassifyCommand, which uses the count to tell showing from
        // setting.
        if (result.paths.empty() || result.paths.size() > 2) {
            error = "--classify needs an extension and, to set it, a category";
            return false;
        }
        // With the extension alone the command just shows the present state, so there would be
        // nothing to apply these options to.
        if (result.paths.size() == 1 && (!result.name.empty() || result.commentGiven)) {
            error = "--name and --comment need a category";
            return false;
        }
        if (result.yes || result.precis) {
            error = "--yes and --precis belong to --print, --update, --status and --stats";
            return false;
        }
        return true;
    case C::ListPrinters:
        if (!result.paths.empty() || result.yes || result.precis || result.all) {
            error = "--list-printers takes nothing else";
            return false;
        }
        return true;
    case C::Fallback:
    case C::Show:
        // Exactly one, since RunCommand takes the first path for --show and any further ones would
        // be dropped without a word.
        if (result.paths.size() != 1) {
            error = cmd == C::Fallback ? "--fallback needs one directory" : "--show needs one file";
            return false;
        }
        return true;
    // Print, update, status and stats take any number of paths above zero, files and directories
    // mixed. Whether they exist is not checked here.
    default:
        if (result.paths.empty()) {
            error = "the command needs at least one file or directory";
            return false;
        }
        return true;
    }
}

// ReportUsageError prints this text up to its first blank line, so the synopsis must stay at the
// top and have no blank line inside. The raw string needs its delimiter word because the text
// itself contains a closing parenthesis followed by a quote, in the example for --status, which
// would otherwise end it.
std::string UsageText() {
    return R"usage(Usage:
  marlinde [FILE]                   open the windows (and FILE in an editing window);
                                    a running Marlinde is given FILE instead
  marlinde --print PATH... [--output FILE.pdf | --printer NAME] [-o OPTION=VALUE]...
                    [--all] [-r] [--yes] [--precis]
  marlinde --update PATH... [--all] [-r] [--yes] [--precis]
  marlinde --fallback DIR [--yes]
  marlinde --status PATH... [--all] [-r] [--precis]
  marlinde --stats PATH... [--all] [-r] [--precis]
  marlinde --show FILE [--kinds] [--width N]
  marlinde --settings
  marlinde --classify EXT [CATEGORY [--name NAME] [--comment CODE]]
  marlinde --list-printers
  marlinde --help | --version

Marlinde divides sources into numbered pages, keeps a signature of every printed
page in each directory's telltale file (marlinde.tta) and prints again only the
pages that changed.

Commands:
  --print PATH...   Schedule the files and print their pages that changed (or
                    that were never printed), then record them in the telltale
                    file of each directory.  A directory contributes the files
                    the overview lists with the profile's filter (FileDisplay,
                    Standard, Special); with --all every file.  A file named
                    on the command line is scheduled whatever the filter says.
                    The pages go to FILE.pdf when --output is given, else to the
                    printer --printer names, else to the default printer
                    (without one, the command fails and asks for --output).
                    A printer gets the same PDF through CUPS; the pages are
                    recorded only when CUPS accepted the whole job.  When no page needs printing nothing is
                    printed, no PDF file is written (an existing one is left
                    alone), and the telltale files are rewritten all the same.
                    When printing fails or is cancelled (Ctrl+C) nothing is
                    recorded, so the same pages print next time.
  --update PATH...  As --print, but only record the pages as printed.
  --fallback DIR    Put back DIR's telltale file as it was before the last print
                    or update (from autosave.tta), e.g. when a print was lost.
  --status PATH...  One line per file: its name, its state and its pages to
                    print, such as "lines.c  changed-pages  1-3 5 (4)"; the
                    state of a paginated file is nothing-to-print,
                    changed-pages or manual-pages.  A file that cannot be
                    paginated shows its print history's state (unchanged,
                    changed, never-printed) and its message instead.
  --stats PATH...   The statistics of the schedule made from PATH, one
                    "label: value" per line.
  --show FILE       Print FILE's display lines as the editing window shows them;
                    --kinds puts each line's draw kind before it, --width N sets
                    the display width.
  --settings        Print the version and the effective settings.
  --classify EXT [CATEGORY]
                    Teach Marlinde an extension (at most 3 characters, e.g.
                    hpp or .py) as the windows' category dialog does: CATEGORY
                    is assembler, basic, c (C++ and C), data, fortran, pascal,
                    text or dontknow; --name gives the display name printed in
                    the header (up to 16 characters; needed unless the profile
                    has one), --comment the comment code of a text extension
                    (up to 4 characters, e.g. "#").  The extension joins the
                    standard list; its language options take their defaults.
                    Files printed before keep the attributes their telltale
                    file recorded.  Without CATEGORY, show what EXT is now.
  --list-printers   The printers CUPS offers, one a line, the default marked.

Options:
  --output FILE.pdf  Write the print to this PDF file.
  --printer NAME     Print on this printer instead of the default one.
  -o OPTION=VALUE    A printer option for CUPS, as lp takes it: sides=two-sided-
                     long-edge, number-up=2, media=A4, copies=2 (repeatable).
  --all              Take every file of a directory, not only those the filter shows.
  --recursive, -r    Take every directory below a directory too, in name order,
                     each with its own telltale file: one question and one
                     print for the whole tree.  Hidden directories are left
                     out, and so are directories that cannot be read and
                     written (named on standard error; the exit status is then
                     1); symbolic links to directories are not followed.
  --yes, -y          Answer OK/Yes to the confirmations and warnings ("Print 3
                     pages from 2 files?", soft page break warnings, the
                     fallback question, a file that cannot be paginated).
  --precis           Print a binary file as a precis of its printable strings
                     (otherwise a binary file is skipped).

Questions: when standard input is a terminal they are asked there.  Otherwise
they are answered OK/Yes only with --yes; without it the command stops, shows
the question and exits with status 1.  A file of an unknown extension is
skipped with a message (no question is asked); an unavailable telltale file
("Retry/Cancel") is answered Cancel.

Messages go to standard error, results to standard output.  While printing,
one line per file and page goes to standard error when it is a terminal.
No display is needed: the commands above never open a window.

Settings (filters, house style, fonts) come from the profile MARLINDE.INI:
$MARLINDE_INI, else $XDG_CONFIG_HOME/marlinde/MARLINDE.INI, else
~/.config/marlinde/MARLINDE.INI.  A batch run leaves its CurDir as it was.

Exit status: 0 success; 1 a refused or failed action (also when some files
were skipped because they cannot be paginated); 2 wrong usage.
)usage";
}

} // namespace marlinde
