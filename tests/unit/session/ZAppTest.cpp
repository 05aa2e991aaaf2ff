/*
 * Exercises the settings side of ZApp against real profile files. A test optionally writes a
 * profile, builds a ZApp on its path with scripted prompts and a termination action, calls Start
 * or LoadSettings, then compares the getters with what was stored. Commands and setters are
 * checked in memory and again through the profile, sometimes by a second ZApp on the same path.
 * Start also creates the attribute entries on a first run. The profile file is the state shared
 * between app objects, so it must be written before the app that is to load it.
 */
#include "session/ZApp.h"

#include "app/CommandIds.h"
#include "app/ScriptedPrompts.h"
#include "app/StandardList.h"
#include "app/TempDir.h"
#include "history/DirectoryTab.h"
#include "session/SetDirectoryTab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marlinde;
using marlinde::test::ReadFile;
using marlinde::test::TempDir;
using marlinde::test::WriteFile;

namespace {

// GoogleTest builds a new fixture for each TEST_F, so no profile or recorded prompt carries over
// from one test to the next. The member order matters: path is initialised from dir, which must
// therefore be declared first.
struct AppFixture : ::testing::Test {
    TempDir dir;
    ScriptedPrompts prompts;
    std::string path = dir.File("MARLINDE.INI");

    void Profile(const std::string& content) { WriteFile(path, content); }
};

} // namespace

TEST_F(AppFixture, WithoutAProfileEverySettingHasItsDefault) {
    // The termination action does nothing, so a call to it would return here instead of ending the
    // test process.
    ZApp app(path, prompts, [](int) {});
    app.Start();
    EXPECT_EQ(app.lineWidth(), 80);
    EXPECT_EQ(app.linesPerPage(), 63);
    EXPECT_EQ(app.highlighting(), 1);
    EXPECT_EQ(app.commenting(), 1);
    EXPECT_EQ(app.useWordWrap(), 0);
    EXPECT_EQ(app.headerColour(), (Colour{0, 0, 255}));
    EXPECT_EQ(app.textColour(), (Colour{0, 0, 0}));
    EXPECT_EQ(app.commentColour(), (Colour{0, 128, 0}));
    EXPECT_EQ(app.boldColour(), (Colour{255, 0, 0}));
    EXPECT_EQ(app.monochrome(), 0);
    EXPECT_EQ(app.standardList(), kDefaultStandardList);
    EXPECT_EQ(app.specialList(), "");
    EXPECT_EQ(app.groupByExtension(), 0);
    EXPECT_EQ(app.fileDisplay(), 2);
    EXPECT_EQ(app.reportSoft(), 1);
    EXPECT_EQ(app.tabDefault(), 4);
    EXPECT_EQ(app.editor1(), "");
    EXPECT_EQ(app.editor2(), "txtfile");
    EXPECT_EQ(app.excludeFiles(), "");
    EXPECT_TRUE(prompts.questions().empty());
}

TEST_F(AppFixture, FirstStartWritesTheAttributeEntriesInOrderAndASecondStartNothing) {
    {
        // The inner scope destroys the first app before the file is read, so the text compared is
        // what a finished run leaves behind.
        ZApp app(path, prompts, [](int) {});
        app.Start();
    }
    const std::string first = ReadFile(path);
    // The whole file is compared as text, so entry order, key case such as Comment.Bat and the
    // place of Initialized at the end are all fixed by this string.
    EXPECT_EQ(first, "[Attributes]\n"
                     "Name.ASM=Assembler\n"
                     "Name.AWK=Awk program\n"
                     "Bold.AWK=func\n"
                     "Comment.AWK=#\n"
                     "Name.BAS=Basic program\n"
                     "Name.BAT=Batch job\n"
                     "Comment.Bat=REM\n"
                     "Name.C=C program\n"
                     "Name.CPP=C++ program\n"
                     "Name.DEF=Windows link inf\n"
                     "Name.F03=Fortran 2003\n"
                     "FreeForm.F03=1\n"
                     "Name.F08=Fortran 2008\n"
                     "FreeForm.F08=1\n"
                     "Name.F90=Fortran 90\n"
                     "FreeForm.F90=1\n"
                     "Name.F95=Fortran 95\n"
                     "FreeForm.F95=1\n"
                     "Name.FOR=Fortran program\n"
                     "QuoteComments.FOR=1\n"
                     "Name.FRM=VBasic form\n"
                     "Name.H=C++ header\n"
                     "Name.INC=Asm header\n"
                     "Name.MAK=Make file\n"
                     "Comment.MAK=#\n"
                     "Name.PAS=Pascal program\n"
                     "Name.RC=Resource file\n"
                     "Name.S=GNU assembler\n"
                     "CMarkers.S=1\n"
                     "HashComments.S=1\n"
                     "Name.TXT=Notes\n"
                     "Bold.TXT=!\n"
                     "Comment.TXT=/\n"
                     "RemoveCommentCode.TXT=1\n"
                     "RemoveBoldCode.TXT=1\n"
                     "OnlyBlockComments.TXT=1\n"
                     "[Options]\n"
                     "Initialized=1\n");
    ZApp again(path, prompts, [](int) {});
    again.Start();
    EXPECT_EQ(ReadFile(path), first);
    // Equal text alone would not reveal a rewrite of the same values; the write count does.
    EXPECT_EQ(again.profile().writeCount(), 0);
}

TEST_F(AppFixture, SettingsAreReadAsWritten) {
    // The section and the first key are in lower case on purpose: names must match regardless of
    // case. Initialized=1 marks the profile as already set up.
    Profile("[options]\n"
            "linewidth=100\nLinesPerPage=70\nHighlighting=0\nCommenting=2\nUseWordWrap=1\n"
            "Monochrome=1\nStandard=c  /\nSpecial=*.c *.h\nGroupByExtension=1\n"
            "FileDisplay=260\nReportSoft=0\nTabDefault=8\nEditor1=/usr/bin/vi\n"
            "Editor2=gedit\nExcludeFiles=*.mak\nInitialized=1\n");
    ZApp app(path, prompts, [](int) {});
    app.Start();
    EXPECT_EQ(app.lineWidth(), 100);
    EXPECT_EQ(app.linesPerPage(), 70);
    EXPECT_EQ(app.highlighting(), 0);
    EXPECT_EQ(app.commenting(), 2);
    EXPECT_EQ(app.useWordWrap(), 1);
    EXPECT_EQ(app.monochrome(), 1);
    EXPECT_EQ(app.standardList(), "c  /");
    EXPECT_EQ(app.specialList(), "*.c *.h");
    EXPECT_EQ(app.groupByExtension(), 1);
    // Decimal 260 is 256 + 4, that is 0x104: a filter value of 4 in the low bits plus the separate
    // 0x100 bit.
    EXPECT_EQ(app.fileDisplay(), 0x104);
    EXPECT_EQ(app.reportSoft(), 0);
    EXPECT_EQ(app.tabDefault(), 8);
    EXPECT_EQ(app.editor1(), "/usr/bin/vi");
    EXPECT_EQ(app.editor2(), "gedit");
    EXPECT_EQ(app.excludeFiles(), "*.mak");
}

// Nothing is replaced by a default once its key is present: text without a number reads as 0, zero
// stays 0 even for a page length, and the negative display value comes out as 0.
TEST_F(AppFixture, GarbageValuesAreKeptAsRead) {
    Profile("[Options]\nLineWidth=wide\nLinesPerPage=0\nFileDisplay=-1\nStandard=\n");
    ZApp app(path, prompts, [](int) {});
    app.LoadSettings();
    EXPECT_EQ(app.lineWidth(), 0);
    EXPECT_EQ(app.linesPerPage(), 0);
    EXPECT_EQ(app.fileDisplay(), 0);
    EXPECT_EQ(app.standardList(), ""); // present but empty: an empty list
}

// Each component keeps its low eight bits, so 300 gives 300 - 256 = 44 and -1 gives 255. Parsing
// stops at the first thing that is not a number, and components not reached keep the fallback: "5
// x 7" changes red to 5 and never gets to the 7. The oversized number ends as 255, the low byte of
// a saturated maximum.
TEST_F(AppFixture, ColourEntries) {
    struct Case {
        const char* entry;
        Colour expected;
    } cases[] = {
        {"0 0 255", {0, 0, 255}},
        {"300 0 0", {44, 0, 0}},
        {"256 512 257", {0, 0, 1}},
        {"-1 0 0", {255, 0, 0}},
        {"1  2\t3", {1, 2, 3}},
        {"10", {10, 20, 30}},
        {"10 11", {10, 11, 30}},
        {"", {1, 20, 30}},
        {"red", {1, 20, 30}},
        {"5 x 7", {5, 20, 30}},
        {"99999999999999999999 0 0", {255, 0, 0}},
    };
    for (const Case& c : cases) {
        Profile(std::string("[Options]\nHeaderColor=") + c.entry + "\n");
        ZApp app(path, prompts, [](int) {});
        // ReadColour takes the entry straight from the profile, so no load is needed first. The
        // unusual fallback 1, 20, 30 shows which components were left alone.
        EXPECT_EQ(app.ReadColour("HeaderColor", Colour{1, 20, 30}), c.expected) << c.entry;
    }
}

TEST_F(AppFixture, FileDisplayFilterCommands) {
    Profile("[Options]\nFileDisplay=260\nInitialized=1\n");
    ZApp app(path, prompts, [](int) {});
    app.Start();
    ASSERT_EQ(app.fileDisplay(), 0x104);

    // Choosing a filter replaces the low value and keeps the 0x100 bit: 0x104 becomes 0x102.
    EXPECT_TRUE(app.OnOptionCommand(command::kFilterStandard));
    EXPECT_EQ(app.fileDisplay(), 0x102);
    EXPECT_EQ(app.GetProfileInt("Options", "FileDisplay", 0), 0x102);

    // This command clears the 0x100 bit and leaves the filter value: 0x102 becomes 0x002.
    EXPECT_TRUE(app.OnOptionCommand(command::kFilterToPrint));
    EXPECT_EQ(app.fileDisplay(), 0x002);
    EXPECT_EQ(app.GetProfileInt("Options", "FileDisplay", 0), 0x002);

    const int writes = app.profile().writeCount();
    // The standard filter is already active, so the command reports false and must not touch the
    // profile.
    EXPECT_FALSE(app.OnOptionCommand(command::kFilterStandard));
    EXPECT_EQ(app.fileDisplay(), 0x002);
    EXPECT_EQ(app.profile().writeCount(), writes);

    EXPECT_TRUE(app.OnOptionCommand(command::kFilterAll));
    EXPECT_EQ(app.fileDisplay(), 0x001);
    EXPECT_TRUE(app.OnOptionCommand(command::kFilterSpecific));
    EXPECT_EQ(app.fileDisplay(), 0x004);
}

TEST_F(AppFixture, ToggleCommandsWriteAtOnce) {
    ZApp app(path, prompts, [](int) {});
    app.LoadSettings();
    EXPECT_TRUE(app.OnOptionCommand(command::kGroupByExtension));
    EXPECT_EQ(app.groupByExtension(), 1);
    EXPECT_EQ(app.GetProfileInt("Options", "GroupByExtension", 0), 1);
    EXPECT_TRUE(app.OnOptionCommand(command::kMonochrome));
    EXPECT_EQ(app.monochrome(), 1);
    EXPECT_EQ(app.GetProfileString("Options", "Monochrome"), "1");
    EXPECT_TRUE(app.OnOptionCommand(command::kMonochrome));
    EXPECT_EQ(app.GetProfileString("Options", "Monochrome"), "0");
    // An unknown command id is also answered with false.
    EXPECT_FALSE(app.OnOptionCommand(12345));
}

TEST_F(AppFixture, TabDefaultIsWrittenAndServesDirectoriesWithoutTheirOwn) {
    ZApp app(path, prompts, [](int) {});
    app.LoadSettings();
    // The directory gets its own entry while the default is still 4. Raising the default to the
    // same 8 afterwards must not remove that entry.
    ASSERT_TRUE(SetDirectoryTab(app, "/src/one", 8));
    ASSERT_TRUE(app.SetTabDefault(8));
    EXPECT_EQ(app.GetProfileInt("Paths", "/src/one", 0), 8);
    EXPECT_EQ(app.GetProfileInt("Options", "TabDefault", 0), 8);
    // This directory has no entry under Paths, so the lookup falls back to the new default.
    EXPECT_EQ(DirectoryTab(app, "/elsewhere"), 8);
    ZApp again(path, prompts, [](int) {});
    again.LoadSettings();
    EXPECT_EQ(again.tabDefault(), 8);
}

// With the second argument true every context passes unchanged. With false, four of them collapse
// onto two editing contexts, while 0x1E109 shows that others are left as they are.
TEST(ZAppHelp, EditingWindowContextsAreRemapped) {
    struct Case {
        int context;
        int inOverview;
        int inEditing;
    } cases[] = {{0x1E107, 0x1E107, 0x103E6},
                 {0x303F9, 0x303F9, 0x103E6},
                 {0x303FA, 0x303FA, 0x103E6},
                 {0x1802B, 0x1802B, 0x103E5},
                 {0x1E109, 0x1E109, 0x1E109}};
    for (const Case& c : cases) {
        EXPECT_EQ(ZApp::HelpContext(c.context, true), c.inOverview) << c.context;
        EXPECT_EQ(ZApp::HelpContext(c.context, false), c.inEditing) << c.context;
    }
}

// The termination action is the application object's own, given when it is
// built: a test's returns and the operation gives up; none ends nothing.
TEST_F(AppFixture, TerminateRunsTheActionItWasBuiltWith) {
    // The action captures this vector by reference, so it is declared before the app and outlives
    // it.
    std::vector<int> seen;
    ZApp app(path, prompts, [&](int status) { seen.push_back(status); });
    app.Terminate(3);
    EXPECT_EQ(seen, std::vector<int>{3});
    ZApp none(path, prompts, nullptr);
    none.Terminate(3); // still running
}

TEST_F(AppFixture, ASettingThatCannotBeWrittenIsShownWithItsErrnoMessage) {
    WriteFile(dir.File("file"), "");
    // A regular file stands where a directory is needed, so the profile can be neither opened nor
    // created.
    ZApp app(dir.File("file") + "/MARLINDE.INI", prompts, [](int) {});
    app.Start(); // the first-start entries fail: one message, named by the profile
    // An assertion that stops the test is needed here, because the next lines index the first
    // question.
    ASSERT_EQ(prompts.questions().size(), 1u);
    EXPECT_EQ(prompts.questions()[0].messageId, 1030); // ENOTDIR
    EXPECT_EQ(prompts.questions()[0].arg1, app.profile().path());
    EXPECT_TRUE(app.ToggleMonochrome());
    EXPECT_EQ(app.monochrome(), 1); // the run keeps the setting
    // The toggle's write fails as well, but the failure has already been reported once and adds no
    // second message.
    EXPECT_EQ(prompts.questions().size(), 1u);
}
