#include "app/TempDir.h"

#include "cli/PrintOutput.h"
#include "engine/ZSourceFile.h"
#include "history/ZFileEntry.h"
#include "overview/ZSchedule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace marlinde {
namespace {

using test::TempDir;
using test::WriteFile;

// Only the name the PDF takes counts: that name is replaced, whatever it is.
TEST(PrintOutput, APdfNeverTakesTheNameOfASourceOrTelltaleOfTheRun) {
    TempDir dir;
    const std::string src = dir.File("src");
    std::filesystem::create_directory(src);
    std::filesystem::create_directory(dir.File("other"));
    for (const char* name : {"lines.c", "Lines.C", "notes.txt"})
        WriteFile(src + "/" + name, "text\n");
    std::filesystem::create_directory_symlink(src, dir.File("via"));
    std::filesystem::create_symlink(src + "/lines.c", dir.File("link.c"));

    ZSchedule schedule;
    ZScheduleDirectory& scheduled = schedule.MakeScheduleDirectory(src, true);
    schedule.AddFile(scheduled, ZFileEntry::FromName("lines.c", true, 1), nullptr, false);

    struct Case {
        std::string output;
        std::string replaced;
    } cases[] = {
        {src + "/lines.c", src + "/lines.c"},
        {dir.File("via/lines.c"), src + "/lines.c"}, // the same directory by another path
        {src + "/./lines.c", src + "/lines.c"},
        {src + "/marlinde.tta", src + "/marlinde.tta"},
        {src + "/autosave.tta", src + "/autosave.tta"},
        {src + "/Lines.C", ""},                // another file: names differ by case
        {src + "/notes.txt", ""},              // in the directory but not printed
        {src + "/out.pdf", ""},                // a new name
        {dir.File("other/lines.c"), ""},       // that name elsewhere
        {dir.File("other/marlinde.tta"), ""},  // a directory not scheduled
        {dir.File("link.c"), ""},              // the link is replaced, not its source
        {dir.File("no-such-dir/lines.c"), ""}, // cannot be written at all
        {src + "/", ""},
        {src, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputReplacedBy(schedule, c.output), c.replaced) << c.output;

    // A name relative to the working directory.
    const std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(src.c_str()), 0);
    EXPECT_EQ(InputReplacedBy(schedule, "lines.c"), src + "/lines.c");
    EXPECT_EQ(InputReplacedBy(schedule, "out.pdf"), "");
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

} // namespace
} // namespace marlinde
