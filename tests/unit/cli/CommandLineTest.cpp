/*
 * Checks the command line parser by giving it argument lists and looking at the CommandLine or the
 * error it leaves. The accepted lists show which spellings lead to the same fields, and the
 * refused ones which combinations do not go together. The usage text is checked separately for the
 * words a user needs to find in it.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marlinde {
namespace {

// Holds the parser's result, its output and its error together, so that a test can look at one
// field of a temporary.
struct Parsed {
    bool ok;
    CommandLine cl;
    std::string error;
};

// Puts a program name in front, as in main's argv. The array has no closing null pointer, so the
// parser has to stop by the count.
Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "marlinde");
    Parsed p;
    p.ok = ParseCommandLine(static_cast<int>(args.size()), args.data(), p.cl, p.error);
    return p;
}

TEST(CommandLine, ReadsEachCommandWithItsOptions) {
    auto p = Parse({"--print", "a.c", "dir", "--output", "x.pdf", "--all", "--yes", "--precis"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.cl.command, CommandLine::Command::Print);
    EXPECT_EQ(p.cl.paths, (std::vector<std::string>{"a.c", "dir"}));
    EXPECT_EQ(p.cl.output, "x.pdf");
    EXPECT_TRUE(p.cl.all && p.cl.yes && p.cl.precis);

    // Options may come before the command, and a value may follow "=" directly. After "--" a word
    // is a path even if it starts with dashes.
    p = Parse({"--output=y.pdf", "-y", "--print", "--", "--odd-name.c"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.cl.output, "y.pdf");
    EXPECT_EQ(p.cl.paths, (std::vector<std::string>{"--odd-name.c"}));

    p = Parse({"--show", "f.c", "--kinds", "--width", "60"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.cl.command, CommandLine::Command::Show);
    EXPECT_EQ(p.cl.width, 60);

    // Only the first "=" after -o separates the option from its value: "-o=number-up=2" yields
    // "number-up=2". Repeated -o options add up in the order given, unlike --output, which is
    // refused when given twice.
    p = Parse({"--print", "a.c", "--printer", "office", "-o", "sides=two-sided-long-edge",
               "-o=number-up=2"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.cl.printer, "office");
    EXPECT_EQ(p.cl.printOptions,
              (std::vector<std::string>{"sides=two-sided-long-edge", "number-up=2"}));
    EXPECT_EQ(Parse({"--list-printers"}).cl.command, CommandLine::Command::ListPrinters);

    // No arguments at all is a valid call and selects the windows.
    EXPECT_EQ(Parse({}).cl.command, CommandLine::Command::Windows);
    // Reading goes on after --help, so a later mistake still makes the call fail.
    EXPECT_EQ(Parse({"--help", "--bogus-after-help-is-still-an-error"}).ok, false);
    EXPECT_EQ(Parse({"-h"}).cl.command, CommandLine::Command::Help);
    EXPECT_EQ(Parse({"--settings"}).cl.command, CommandLine::Command::Settings);
    EXPECT_EQ(Parse({"some/file.c"}).cl.paths, std::vector<std::string>{"some/file.c"});
}

TEST(CommandLine, RefusesWrongUsage) {
    // Each list breaks one rule. A value option needs a non-empty value, a flag takes none, and
    // --output and --printer exclude each other even with --print. A width has to be a number to
    // its last character, so "12x" fails as a whole instead of being read as 12.
    const std::vector<std::vector<const char*>> wrong = {
        {"--print"},                                        // no path
        {"--fallback"},                                     // no directory
        {"--fallback", "a", "b"},                           // two directories
        {"--print", "a", "--update"},                       // two commands
        {"--print", "a", "--output"},                       // value missing
        {"--print", "a", "--output="},                      // empty value
        {"--print", "a", "--output", "x", "--output", "y"}, // twice
        {"--print", "a", "-o", "x.pdf"},                    // not a printer option
        {"--print", "a", "-o", "=2"},
        {"--print", "a", "--printer", "p", "--output", "x.pdf"},
        {"--status", "a", "--printer", "p"},
        {"--list-printers", "a"},
        {"--status", "a", "--output", "x.pdf"}, // output without print
        {"--status", "a", "--width", "10"},     // width without show
        {"--show", "a", "--width", "0"},        // width out of range
        {"--show", "a", "--width", "12x"},
        {"--print", "a", "--colour"}, // unknown option
        {"--yes=1", "--print", "a"},  // value on a flag
        {"a", "b"},                   // two files for the windows
        {"--fallback", "d", "--all"},
    };
    // A refusal has to come with an error text, since false alone would not tell the user what was
    // wrong.
    for (const auto& args : wrong) {
        auto p = Parse(args);
        std::string line;
        for (auto* a : args)
            line += std::string(a) + " ";
        EXPECT_FALSE(p.ok) << line;
        EXPECT_FALSE(p.error.empty()) << line;
    }
}

TEST(CommandLine, UsageNamesEveryCommandAndTheExitStatus) {
    const std::string usage = UsageText();
    for (const char* word : {"--print", "--update", "--fallback", "--status", "--stats", "--show",
                             "--output", "--printer", "-o OPTION=VALUE", "--list-printers", "--all",
                             "--yes", "--precis", "Exit status"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

} // namespace
} // namespace marlinde
