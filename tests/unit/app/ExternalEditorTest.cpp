/*
 * Checks how an editor setting turns into an argument list and which of two editors a file is sent
 * to. Exec lines are parsed straight from strings, while the fixture tests build a small set of
 * XDG directories in a temporary place and resolve settings against those, so the desktop entries
 * installed on the machine play no part. No editor is run: the last test hands in a recorder as
 * the program starter and compares the arguments it was given.
 */
#include "app/ExternalEditor.h"

#include "app/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace marlinde;
using marlinde::test::TempDir;
using marlinde::test::WriteFile;

namespace {

using Args = std::vector<std::string>;

// A home with its own application directory, mimeapps.list and a bin
// directory on PATH holding the programs the entries name.
struct XdgFixture : ::testing::Test {
    TempDir dir;
    XdgDirectories xdg;

    XdgFixture() {
        // The subdirectory is needed for the entry whose id is made from a directory and a file
        // name.
        std::filesystem::create_directories(dir.File("apps/vendor"));
        std::filesystem::create_directories(dir.File("bin"));
        xdg.applicationDirs = {dir.File("apps")};
        xdg.mimeappsLists = {dir.File("mimeapps.list")};
        xdg.path = dir.File("bin");
        Program("bin/edit");
    }

    // The file has to be executable, because a setting that names a file without that permission
    // is refused. Its content does not matter here.
    std::string Program(const std::string& name) {
        std::string path = dir.File(name);
        WriteFile(path, "#!/bin/sh\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
    void Entry(const std::string& file, const std::string& exec) {
        // The second group has an Exec line of its own, so reading past the [Desktop Entry] group
        // would show up as the program "other".
        WriteFile(dir.File("apps/" + file), "[Desktop Entry]\nType=Application\nName=X\nExec=" +
                                                exec + "\n[Desktop Action new]\nExec=other\n");
    }
    Args Resolve(const std::string& setting, int expected = 0) {
        EditorCommand command;
        EXPECT_EQ(ParseEditor(setting, xdg, command), expected) << setting;
        // A refused setting gives an empty list. The file name contains a blank to show that it
        // stays one argument.
        return command.empty() ? Args{} : command.For("/d/my file.c");
    }
};

} // namespace

TEST(ExecLine, QuotingAndFieldCodesGiveSeparateArguments) {
    // The codes %i, %c and %k vanish without leaving an empty argument, whereas a quoted empty
    // string is kept as one. Semicolons and $( ) come through as plain text, since the line is
    // split into arguments and not handed to a shell.
    struct Case {
        const char* exec;
        Args expected;
    } cases[] = {
        {"edit %f", {"edit", "P"}},
        {"edit %U --new", {"edit", "P", "--new"}},
        {"edit", {"edit", "P"}}, // no field code: the file comes last
        {"edit --file=%f", {"edit", "--file=P"}},
        {"edit %i %c %k -- %F", {"edit", "--", "P"}},
        {"edit %f %u", {"edit", "P"}}, // only the first file code takes the file
        {"\"/opt/my edit\" \"a \\\"b\\\" \\$c \\\\d\" %f", {"/opt/my edit", "a \"b\" $c \\d", "P"}},
        {"edit \"\" %f", {"edit", "", "P"}},
        {"edit 100%% %f", {"edit", "100%", "P"}},
        {"sh -c \"rm x; $(y)\" ; %f", {"sh", "-c", "rm x; $(y)", ";", "P"}},
    };
    for (const Case& c : cases) {
        std::optional<EditorCommand> command = ParseExecLine(c.exec);
        ASSERT_TRUE(command) << c.exec;
        EXPECT_EQ(command->For("P"), c.expected) << c.exec;
    }
    // "%f" and "%i" fail like a blank line: once the code is taken out, no program is left to run.
    for (const char* bad : {"", "   ", "edit \"open", "%f", "%i"}) {
        EXPECT_FALSE(ParseExecLine(bad)) << bad;
    }
}

TEST_F(XdgFixture, SettingsResolveToTheirOpenCommand) {
    Entry("gedit.desktop", "edit --new-window %U");
    Entry("vendor/pad.desktop", dir.File("bin/edit"));
    Entry("csrc.desktop", "edit -c");
    // missing.desktop has no entry file, so the search must go on to the next name in the list,
    // gedit.desktop.
    WriteFile(dir.File("mimeapps.list"), "[Default Applications]\n"
                                         "text/plain=missing.desktop;gedit.desktop\n"
                                         "text/x-csrc=csrc.desktop\n");
    const std::string file = "/d/my file.c";
    EXPECT_EQ(Resolve("gedit"), (Args{"edit", "--new-window", file}));
    EXPECT_EQ(Resolve("gedit.desktop"), (Args{"edit", "--new-window", file}));
    // The id of an entry in a subdirectory joins the parts with a hyphen: vendor/pad.desktop
    // becomes vendor-pad.
    EXPECT_EQ(Resolve("vendor-pad"), (Args{dir.File("bin/edit"), file}));
    // txtfile, in either case, stands for the default application of text/plain.
    EXPECT_EQ(Resolve("txtfile"), (Args{"edit", "--new-window", file}));
    EXPECT_EQ(Resolve("TXTFILE"), (Args{"edit", "--new-window", file}));
    EXPECT_EQ(Resolve("text/x-csrc"), (Args{"edit", "-c", file}));
    // A program path is the whole setting, blanks and all.
    std::string spaced = Program("bin/my editor");
    EXPECT_EQ(Resolve(spaced), (Args{spaced, file}));
}

TEST_F(XdgFixture, DefaultsFallBackToAssociationsAndTheCache) {
    Entry("gedit.desktop", "edit %f");
    WriteFile(dir.File("apps/mimeinfo.cache"), "[MIME Cache]\ntext/plain=gedit.desktop;\n");
    // Two arguments are the program and the file. At this point there is no mimeapps.list, so the
    // cache alone supplies the entry.
    EXPECT_EQ(Resolve("txtfile").size(), 2u);
    WriteFile(dir.File("mimeapps.list"), "[Added Associations]\ntext/x-pascal=gedit.desktop\n");
    EXPECT_EQ(Resolve("text/x-pascal").size(), 2u);
}

TEST_F(XdgFixture, UnusableSettingsGiveTheirMessage) {
    Entry("noexec.desktop", "");
    WriteFile(dir.File("apps/blank.desktop"), "[Desktop Entry]\nName=Blank\n");
    Entry("gone.desktop", "no-such-program %f");
    Entry("open.desktop", "edit \"%f");
    WriteFile(dir.File("apps/hidden.desktop"), "[Desktop Entry]\nHidden=true\nExec=edit\n");
    WriteFile(dir.File("plain"), "not a program");
    // 1136 is for a path that is not an executable file, 1141 for a name or type that leads to no
    // entry, and 1143 for an entry whose Exec line is missing, broken or names no program. The
    // hidden entry has a usable Exec line and still gives 1141, as it counts as absent.
    struct Case {
        std::string setting;
        int message;
    } cases[] = {
        {"/no/such/editor", 1136},
        {dir.File("plain"), 1136}, // not executable
        {dir.path(), 1136},        // a directory
        {"nosuch", 1141},
        {"hidden", 1141},
        {"../apps/gedit", 1141},
        {"txtfile", 1141}, // no default application for text/plain
        {"text/x-none", 1141},
        {"noexec", 1143},
        {"blank", 1143},
        {"gone", 1143},
        {"open", 1143},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Resolve(c.setting, c.message).empty()) << c.setting;
    }
}

TEST_F(XdgFixture, TheExclusionListSendsFilesToTheSecondaryEditor) {
    Program("bin/first");
    Program("bin/second");
    struct Recorder : ProgramStarter {
        std::vector<Args> started;
        // Copies the arguments and reports success, which LaunchEditor passes on as its own
        // result.
        bool Start(const Args& arguments) override {
            started.push_back(arguments);
            return true;
        }
    } recorder;
    const std::string first = dir.File("bin/first");
    const std::string second = dir.File("bin/second");

    ExternalEditors editors;
    // The patterns are separated by blanks and matched against the file name without regard to
    // case, so *.asm covers BOOT.ASM and make* covers a name with no extension.
    editors.Load(first, second, "*.asm make*", xdg);
    EXPECT_TRUE(editors.LaunchEditor("main.c", "/d/main.c", recorder));
    EXPECT_TRUE(editors.LaunchEditor("BOOT.ASM", "/d/BOOT.ASM", recorder));
    EXPECT_TRUE(editors.LaunchEditor("makefile", "/d/makefile", recorder));
    EXPECT_EQ(recorder.started,
              (std::vector<Args>{
                  {first, "/d/main.c"}, {second, "/d/BOOT.ASM"}, {second, "/d/makefile"}}));

    // Without a secondary editor an excluded file has none.
    editors.Load(first, "", "*.asm", xdg);
    EXPECT_TRUE(editors.IsEditorAvailable("main.c"));
    EXPECT_FALSE(editors.IsEditorAvailable("boot.asm"));
    EXPECT_FALSE(editors.LaunchEditor("boot.asm", "/d/boot.asm", recorder));
    // Still the three starts from above: a refused launch must not reach the starter.
    EXPECT_EQ(recorder.started.size(), 3u);

    // Only a secondary editor: it takes everything.
    editors.Load("", second, "*.asm", xdg);
    EXPECT_TRUE(editors.IsEditorAvailable("main.c"));
    EXPECT_TRUE(editors.IsEditorAvailable("boot.asm"));

    // One unusable setting leaves neither editor available.
    editors.Load(first, "nosuch", "", xdg);
    EXPECT_FALSE(editors.IsEditorAvailable("main.c"));
    editors.Load("/no/such", second, "", xdg);
    EXPECT_FALSE(editors.IsEditorAvailable("main.c"));
}
