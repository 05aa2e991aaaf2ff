/*
 * Checks that a recursive status listing reads the same with one thread as with four. The test
 * builds a tree of small directories, and RunCaptured runs the command in this process with
 * MARLINDE_THREADS set and standard output sent to a file. Because descriptor and environment
 * belong to the whole process, both are put back after each run.
 */
#include "engine/ScanTestSupport.h"

#include "cli/BatchCommands.h"
#include "cli/CommandLine.h"
#include "cli/CommandLineOf.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace marlinde::test {
namespace {

// What one batch command writes to standard output, with MARLINDE_THREADS
// set to `threads`, and its exit status.
std::string RunCaptured(const std::vector<std::string>& args, const std::string& threads,
                        const std::string& capture, int& status) {
    const CommandLine cl = test::CommandLineOf(args);
    ::setenv("MARLINDE_THREADS", threads.c_str(), 1);
    // Flushed before the switch, or text already buffered would end up in the capture file.
    std::fflush(stdout);
    // Keeps a second descriptor for the real standard output, needed to restore it once the run is
    // over.
    const int saved = ::dup(STDOUT_FILENO);
    const int file = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDOUT_FILENO);
    ::close(file);
    status = RunBatch(cl, [](const std::string&) { return std::unique_ptr<PrinterSource>(); });
    // Flushed before the switch back, or the tail of the command's output would miss the capture
    // file.
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::unsetenv("MARLINDE_THREADS");
    std::ifstream in(capture);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(BatchRun, ATreeListedAheadOnWorkersGivesWhatOneThreadGives) {
    // Many small directories, so that the look ahead lists and paginates
    // several while each one's turn comes.
    TempDirectory root;
    const std::string tree = root.path() + "/tree";
    for (int d = 0; d < 40; ++d) {
        const std::string dir = tree + "/d" + std::to_string(d);
        std::filesystem::create_directories(dir);
        // Directory d gets d % 5 + 1 files, so d = 7 gets three, of 20, 60 and 100 lines. Each
        // five directories hold 15 files, and 40 directories hold 120.
        for (int f = 0; f <= d % 5; ++f) {
            std::ofstream out(dir + "/f" + std::to_string(f) + ".c");
            for (int line = 0; line < 20 + 40 * f; ++line)
                out << "int v" << line << " = " << d * line << "; /* line */\n";
        }
        if (d % 7 == 3)
            std::ofstream(dir + "/notes.txt") << "text\n";
    }
    ::setenv("MARLINDE_INI", (root.path() + "/MARLINDE.INI").c_str(), 1);
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--status", "-r", tree}, {"--status", "--all", "-r", tree}}) {
        // Starting at -1 keeps a status that was never set from passing as success.
        int one = -1, many = -1;
        const std::string single = RunCaptured(args, "1", root.path() + "/one.txt", one);
        const std::string threaded = RunCaptured(args, "4", root.path() + "/many.txt", many);
        EXPECT_EQ(one, 0);
        EXPECT_EQ(many, 0);
        // At least one line for each of the 120 C files, so two equally empty outputs can't pass
        // as a match.
        EXPECT_GE(std::count(single.begin(), single.end(), '\n'), 120) << single;
        // args[1] tells the two rounds apart in a failure: "-r" for the first, "--all" for the
        // second.
        EXPECT_EQ(single, threaded) << args[1];
    }
    ::unsetenv("MARLINDE_INI");
}

} // namespace
} // namespace marlinde::test
