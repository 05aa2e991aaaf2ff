/*
 * Runs the show command on real files in temporary directories and checks its status, output and
 * error text. Each Show call writes the fixture profile, starts a new ZApp on it and shows one
 * file that the test has put in the directory beforehand. Nothing in memory passes from one call
 * to the next; what a later call is to know, such as a telltale record, has to be on disk.
 */
#include "app/TempDir.h"

#include "app/ScriptedPrompts.h"
#include "cli/ShowCommand.h"
#include "history/PageEntryList.h"
#include "history/ZFileEntry.h"
#include "session/ZApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace marlinde {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Ends in a slash, so file names are appended directly.
const std::string kFixtures = std::string(MARLINDE_FIXTURES) + "/show/";

// Shows `name` from a fresh copy of the fixtures under their profile.
int Show(const TempDir& dir, const std::string& name, const ShowOptions& options, std::string& out,
         std::string& err, bool declineQuestions = false) {
    // Writes the profile again on each call, which undoes any change made to it but leaves the
    // directory's other files alone.
    WriteFile(dir.File("MARLINDE.INI"), ReadFile(kFixtures + "MARLINDE.INI"));
    ScriptedPrompts prompts;
    if (declineQuestions)
        prompts.SetDefaultAnswer(PromptAnswer::Cancel); // as on the command line
    ZApp app(dir.File("MARLINDE.INI"), prompts, [](int) {});
    app.Start();
    std::ostringstream o, e;
    const int status = ShowFile(app, dir.File(name), options, o, e);
    // Replaces what the strings held, so a test can use the same pair for several calls.
    out = o.str();
    err = e.str();
    return status;
}

// The display lines with draw kinds, against the expected output beside each
// source. A mismatch leaves the output as NAME.new in the build tree.
TEST(ShowCommandTest, DisplayLinesMatchTheExpectedOutput) {
    for (const char* name : {"parser.c", "notes.txt"}) {
        TempDir dir;
        WriteFile(dir.File(name), ReadFile(kFixtures + name));
        std::string out, err;
        ASSERT_EQ(Show(dir, name, ShowOptions{true, 0}, out, err), 0) << err;
        const std::string expected = ReadFile(kFixtures + name + ".expected");
        // The output is saved in the build tree because the TempDir is gone after the test.
        // ADD_FAILURE does not end the test, so the other file is still compared.
        if (out != expected) {
            const std::string fresh = std::string(MARLINDE_TEST_BINARY_DIR) + "/" + name + ".new";
            WriteFile(fresh, out);
            ADD_FAILURE() << name << " differs from its expected output; see " << fresh;
        }
    }
}

TEST(ShowCommandTest, WidthAppliesToIndexAndPageBreakLines) {
    TempDir dir;
    WriteFile(dir.File("w.c"), "int a;\n//* Main */\nint b;\n");
    std::string out, err;
    // Width 16 shows in the lines that are filled up: "1", 11 dashes and "Main" make 16. The
    // heading goes by 40 instead: (40 - 17) / 2 leaves 11 blanks before its 17 characters. The
    // marker line itself is not shown; the page break line takes its place.
    ASSERT_EQ(Show(dir, "w.c", ShowOptions{false, 16}, out, err), 0) << err;
    // The heading stays centred on the file's line width (40).
    EXPECT_EQ(out, "0---------------\n"
                   "           Table of Contents\n"
                   "\n"
                   "Main . . . . . 1\n"
                   "\n"
                   "int a;\n"
                   "1-----------Main\n"
                   "int b;\n");
}

TEST(ShowCommandTest, TakesTheAttributesTheTelltaleRecorded) {
    TempDir dir;
    WriteFile(dir.File("r.c"), "int a;\n//* Main */\nint b;\n");
    WriteFile(dir.File("MARLINDE.INI"), ReadFile(kFixtures + "MARLINDE.INI"));
    {
        // A record made when the file was last printed 20 characters wide.
        ScriptedPrompts prompts;
        ZApp app(dir.File("MARLINDE.INI"), prompts, [](int) {});
        app.Start();
        // The record is made under the bare name "r.c", so its directory has to be set here first.
        app.currentDirectory().Set(dir.path());
        ExtensionAttributes recorded;
        recorded.InitForFile(app, "r.c");
        recorded.setLineWidth(20);
        // The entry carries the modification time the file has on disk, so the record belongs to
        // the file as it stands.
        struct stat st {};
        ASSERT_EQ(::stat(dir.File("r.c").c_str(), &st), 0);
        const ZFileEntry entry =
            ZFileEntry::FromName("r.c", true, static_cast<uint32_t>(st.st_mtime));
        app.telltale().Record(entry, recorded,
                              std::make_unique<PageEntryList>(std::vector<PageEntry>{{0, 1}}),
                              std::make_unique<PageEntryList>(std::vector<PageEntry>{{0, 1}}));
        // Has to be written before this ZApp goes, because Show below starts another one that can
        // only find the record on disk.
        ASSERT_EQ(app.telltale().Write(), 0);
    }
    std::string out, err;
    ASSERT_EQ(Show(dir, "r.c", {}, out, err), 0) << err;
    // Both lines are 20 wide, the recorded width: "1", 15 dashes and "Main" in the second. No
    // width is passed, so it can only come from the record.
    EXPECT_NE(out.find("\nMain . . . . . . . 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n1---------------Main\n"), std::string::npos) << out;
}

TEST(ShowCommandTest, ControlBytesReachATerminalOnlyAsPictures) {
    TempDir dir;
    const std::string text = "int a; /* \x1b]0;owned\x1b[2J */\nint b; /* ok\rfake */\n";
    WriteFile(dir.File("esc.c"), text);
    std::string out, err;
    // To a pipe or a file: the bytes exactly, as tools read them.
    ASSERT_EQ(Show(dir, "esc.c", {}, out, err), 0) << err;
    EXPECT_NE(out.find("\x1b]0;owned\x1b[2J"), std::string::npos) << out;
    EXPECT_NE(out.find("ok\rfake"), std::string::npos) << out;
    // To a terminal: no escape or carriage return gets through.
    ShowOptions terminal;
    terminal.terminal = true;
    ASSERT_EQ(Show(dir, "esc.c", terminal, out, err), 0) << err;
    EXPECT_EQ(out.find_first_of("\x1b\r"), std::string::npos) << out;
    // A control byte becomes the picture at U+2400 plus its value: ESC 0x1b gives U+241B, in UTF-8
    // e2 90 9b.
    EXPECT_NE(out.find("\xe2\x90\x9b]0;owned\xe2\x90\x9b[2J"), std::string::npos) << out;
    // The literal is split because a hex escape takes every hex digit that follows, and would
    // swallow the "fa" of "fake".
    EXPECT_NE(out.find("ok\xe2\x90\x8d"
                       "fake"),
              std::string::npos)
        << out;
}

TEST(ShowCommandTest, ReportsFilesThatCannotBeShown) {
    TempDir dir;
    WriteFile(dir.File("empty.c"), "");
    WriteFile(dir.File("data.zqx"), "what is it\n");
    // The length is given because the text holds a NUL, where a plain literal would end: six
    // characters, three control bytes and the newline make 10.
    WriteFile(dir.File("bin.c"), std::string("int a;\0\1\2\n", 10));
    std::string out, err;
    EXPECT_EQ(Show(dir, "missing.c", {}, out, err), 1);
    EXPECT_NE(err.find("File Not Found"), std::string::npos) << err;
    EXPECT_EQ(Show(dir, "empty.c", {}, out, err), 1);
    EXPECT_NE(err.find("is empty"), std::string::npos) << err;
    EXPECT_EQ(Show(dir, "data.zqx", {}, out, err), 1);
    EXPECT_NE(err.find("not known"), std::string::npos) << err;
    // The last argument makes the scripted prompts answer Cancel, so the question about binary
    // data is declined and the file is not shown.
    EXPECT_EQ(Show(dir, "bin.c", {}, out, err, true), 1);
    EXPECT_NE(err.find("binary data"), std::string::npos) << err;
    EXPECT_TRUE(out.empty());

    // A name that cannot be looked up says why, as any other open does.
    std::filesystem::create_symlink("loop.c", dir.File("loop.c"));
    // The link points to itself, so looking it up fails with too many links and not with a missing
    // file.
    EXPECT_EQ(Show(dir, "loop.c", {}, out, err), 1);
    EXPECT_NE(err.find("Bad Path"), std::string::npos) << err;
    // Mode 0 does not keep root out, so this part runs for other users only. The mode is put back
    // right after the call so that TempDir can remove the directory.
    if (::geteuid() != 0) {
        std::filesystem::create_directory(dir.File("shut"));
        WriteFile(dir.File("shut/a.c"), "int a;\n");
        ::chmod(dir.File("shut").c_str(), 0);
        EXPECT_EQ(Show(dir, "shut/a.c", {}, out, err), 1);
        ::chmod(dir.File("shut").c_str(), 0755);
        EXPECT_NE(err.find("Access Denied"), std::string::npos) << err;
    }
}

} // namespace
} // namespace marlinde
