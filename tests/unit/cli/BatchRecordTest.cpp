#include "app/TempDir.h"

#include "cli/BatchCommands.h"
#include "cli/CommandLine.h"
#include "cli/CommandLineOf.h"
#include "print/RecordingPrintDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marlinde {
namespace {

using test::TempDir;
using test::WriteFile;

struct BatchOutcome {
    int status = -1;
    std::string out, err;
};

// One batch command on a recording printer whose device calls `afterPage`
// after each page it took.
BatchOutcome Batch(const TempDir& dir, const std::vector<std::string>& args,
                   std::function<void(int)> afterPage = {}) {
    const CommandLine cl = test::CommandLineOf(args);
    ::setenv("MARLINDE_INI", dir.File("MARLINDE.INI").c_str(), 1);
    ::setenv("MARLINDE_THREADS", "1", 1);
    const PrinterSourceFactory printers = [afterPage](const std::string&) {
        auto source = std::make_unique<RecordingPrinterSource>();
        source->make = [afterPage] {
            auto device = std::make_unique<RecordingPrintDevice>(1200, 1600, 600);
            device->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 2}; };
            device->afterEndPage = afterPage;
            return device;
        };
        return std::unique_ptr<PrinterSource>(std::move(source));
    };
    BatchOutcome run;
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.status = RunBatch(cl, printers);
    std::fflush(stdout);
    std::fflush(stderr);
    run.err = testing::internal::GetCapturedStderr();
    run.out = testing::internal::GetCapturedStdout();
    ::unsetenv("MARLINDE_THREADS");
    ::unsetenv("MARLINDE_INI");
    return run;
}

// A file that cannot be read again while it prints goes out blank: the run
// says so and fails, the file is not recorded (its pages print next time),
// and the file printed before it is recorded as usual.
TEST(BatchPrint, AFileUnreadableWhileItPrintsIsNotRecorded) {
    TempDir dir;
    const std::string src = dir.File("src");
    std::filesystem::create_directory(src);
    WriteFile(src + "/a.c", "int a;\n");
    WriteFile(src + "/b.c", "int b;\n");
    const std::string b = src + "/b.c";
    const BatchOutcome print = Batch(dir, {"--print", src, "--all", "--yes"}, [&b](int page) {
        if (page == 1) // a.c's only page is out: b.c goes away
            std::filesystem::rename(b, b + ".away");
    });
    EXPECT_EQ(print.status, 1);
    EXPECT_NE(print.err.find("File b.c cannot be opened"), std::string::npos) << print.err;
    EXPECT_NE(print.err.find("marlinde: " + b +
                             " could not be read while it printed: its pages are not recorded, "
                             "so they print again next time\n"),
              std::string::npos)
        << print.err;
    EXPECT_EQ(print.err.find("a.c could not be read"), std::string::npos) << print.err;
    EXPECT_EQ(print.out, "Printed 2 pages from 2 files.\n");

    std::filesystem::rename(b + ".away", b);
    const BatchOutcome status = Batch(dir, {"--status", src + "/a.c", b});
    EXPECT_EQ(status.status, 0) << status.err;
    EXPECT_EQ(status.out, src + "/a.c  nothing-to-print  (0)\n" + b + "  changed-pages  1 (1)\n");
}

// A file with more pages than a telltale record holds (two lines a page):
// update says how many pages it marked, not how many were asked for, and
// both commands say the rest stay due.
TEST(BatchUpdate, SaysWhatATelltaleRecordCouldHold) {
    TempDir dir;
    WriteFile(dir.File("MARLINDE.INI"), "[Options]\nLinesPerPage=2\n");
    const std::string a = dir.File("a.c");
    std::string text;
    for (int i = 1; i <= 8400; ++i)
        text += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    WriteFile(a, text);
    const std::string note = " not recorded (a telltale record holds at most 4091 pages of a file)";

    const BatchOutcome update = Batch(dir, {"--update", a, "--yes"});
    EXPECT_EQ(update.status, 0) << update.err;
    EXPECT_EQ(update.out, "Marked 4091 pages from 1 file up to date.\n");
    EXPECT_NE(update.err.find("marlinde: 109 pages" + note + ": they are still due next time\n"),
              std::string::npos)
        << update.err;
    EXPECT_EQ(Batch(dir, {"--status", a}).out, a + "  changed-pages  4092-4200 (109)\n");

    const BatchOutcome print = Batch(dir, {"--print", a, "--yes"});
    EXPECT_EQ(print.status, 0) << print.err;
    EXPECT_EQ(print.out, "Printed 109 pages from 1 file.\n");
    EXPECT_NE(print.err.find("marlinde: 109 pages" + note + ": they print again next time\n"),
              std::string::npos)
        << print.err;
}

} // namespace
} // namespace marlinde
