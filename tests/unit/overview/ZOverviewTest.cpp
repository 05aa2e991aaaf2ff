/*
 * Runs the overview against real source files that the harness writes to disk, covering its file
 * list and its schedule. Each test builds its own harness, so no settings, schedule or queued
 * answers carry over from one to the next. The file list is a snapshot: a test changes files or
 * settings, calls FillFileList again and only then compares names and counts. Schedule tests add
 * files through the harness or ScheduleFile, then change the disk or remove entries and look at
 * what the schedule still holds.
 */
#include "overview/OverviewHarness.h"

#include "engine/ZSourceFile.h"

#include "engine/ZPageIterator.h"
#include "history/DirectoryTab.h"
#include "overview/ScheduleStatistics.h"
#include "session/SetDirectoryTab.h"

#include <gtest/gtest.h>

namespace marlinde::test {
namespace {

// Keeps the list's order, so a single comparison checks both which entries are shown and how they
// are sorted.
std::vector<std::string> Names(const std::vector<ZFileEntry>& list) {
    std::vector<std::string> names;
    for (const auto& e : list)
        names.push_back(e.Text());
    return names;
}

TEST(ZOverview, FileListCountsFilesAndPutsDirectoriesFirst) {
    OverviewHarness h;
    h.Dir("src/zeta");
    h.Dir("src/Alpha");
    ASSERT_EQ(h.overview->FillFileList(), 0);
    EXPECT_EQ(Names(h.overview->fileList()), (std::vector<std::string>{"Alpha", "zeta"}));
    // Directories are listed but not counted: two entries here, yet 0 files shown.
    EXPECT_EQ(h.overview->filesShown(), 0u);
    EXPECT_EQ(h.overview->DescriptionLine(), "80x63, tab 4 (0 files shown).");

    h.Write("src/b.c", "int b;\n");
    h.Write("src/notes.xyz", "x\n"); // not a standard extension
    // Left out in spite of its .c extension, so of the three files written only b.c is counted.
    h.Write("src/.hidden.c", "int h;\n");
    ASSERT_EQ(h.overview->FillFileList(), 0);
    EXPECT_EQ(Names(h.overview->fileList()), (std::vector<std::string>{"Alpha", "zeta", "b.c"}));
    EXPECT_EQ(h.overview->DescriptionLine(), "80x63, tab 4 (1 file shown).");

    h.Write("src/A.h", "int a;\n");
    // By name alone A.h would come before b.c; grouping puts the .c file ahead of the .h file.
    h.app->ToggleGroupByExtension();
    ASSERT_EQ(h.overview->FillFileList(), 0);
    EXPECT_EQ(Names(h.overview->fileList()),
              (std::vector<std::string>{"Alpha", "zeta", "b.c", "A.h"}));
}

TEST(ZOverview, TabSettingComesFromTheNearestPathsEntryOrTheDefault) {
    OverviewHarness h;
    h.Dir("src/deep");
    h.Write("src/deep/t.c", "int t;\n");
    // Set on src only. The list is then filled in src/deep, which has no entry of its own and so
    // gets 8 from its parent.
    ASSERT_TRUE(SetDirectoryTab(*h.app, h.Path("src"), 8));
    h.current->Set(h.Path("src/deep"));
    ASSERT_EQ(h.overview->FillFileList(), 0);
    EXPECT_EQ(h.overview->DescriptionLine(), "80x63, tab 8 (1 file shown).");
    // A file met for the first time takes the directory's tab setting.
    ASSERT_EQ(h.overview->ScheduleFile(h.Entry("t.c")), ScheduleResult::Scheduled);
    EXPECT_EQ(h.Scheduled("src/deep", "t.c")->source->Attributes().tabSetting(), 8);

    h.app->WriteProfileInt("Options", "TabDefault", 6);
    h.app->LoadSettings();
    // The root lies above src, so the 8 set there does not reach it and the default of 6 applies.
    h.current->Set("/");
    EXPECT_EQ(h.current->TabSetting(), 6);
}

TEST(ZOverview, ToPrintHidesFilesWhoseRecordIsCompleteAndUnchanged) {
    OverviewHarness h;
    h.Write("src/done.c", "int done;\n");
    h.Write("src/new.c", "int fresh;\n");
    h.Write("src/other.xyz", "x\n");
    ASSERT_EQ(h.Schedule("src", "done.c"), 0);
    // Recording done.c completes its record and takes it off the schedule. It also leaves
    // marlinde.tta in src, which the list below shows.
    ASSERT_EQ(UpdateSchedule(h.overview->schedule(), h.Context()), CommandResult::Done);
    h.app->SetFileDisplayFilter(ZApp::kDisplayAll);
    h.app->ToggleToPrint();
    ASSERT_EQ(h.overview->FillFileList(), 0);
    // All shows the telltale file itself too; the printed file is hidden.
    EXPECT_EQ(Names(h.overview->fileList()),
              (std::vector<std::string>{"marlinde.tta", "new.c", "other.xyz"}));
    // Edited since: shown again.
    h.Write("src/done.c", "int done = 1;\n", 10);
    ASSERT_EQ(h.overview->FillFileList(), 0);
    // The four are marlinde.tta, new.c, other.xyz and done.c, which is back.
    EXPECT_EQ(h.overview->filesShown(), 4u);
}

TEST(ZOverview, ScheduleListKeepsOneEntryPerFileInScheduleOrder) {
    OverviewHarness h;
    h.Dir("Lib");
    h.Write("src/b.c", "int b;\n");
    h.Write("src/a.c", "int a;\n");
    h.Write("Lib/x.c", "int x;\n");
    EXPECT_EQ(h.Schedule("src", "b.c"), 0);
    EXPECT_EQ(h.Schedule("src", "b.c"), 0); // twice: still one entry
    EXPECT_EQ(h.Schedule("src", "a.c"), 0);
    EXPECT_EQ(h.Schedule("Lib", "x.c"), 0);
    EXPECT_EQ(h.overview->schedule().FileCount(), 3u);
    EXPECT_EQ(h.overview->writableDirectories(), 2);

    // Directories by path without regard to case ("Lib" before "src"), each
    // followed by its files in list order.
    std::vector<std::string> walk;
    // Paths are absolute, so only the part after the last slash is kept to make directories
    // comparable.
    for (auto e = h.overview->schedule().First(); e; e = h.overview->ScheduleNext(e))
        walk.push_back(e.IsDirectory() ? e.directory->path.substr(e.directory->path.rfind('/') + 1)
                                       : e.file->entry.Text());
    EXPECT_EQ(walk, (std::vector<std::string>{"Lib", "x.c", "src", "a.c", "b.c"}));

    // The entries below are made from a bare file name, so src has to be the current directory
    // before they are looked up.
    h.current->Set(h.Path("src"));
    EXPECT_EQ(h.overview->ScheduledState(h.Entry("a.c")), kChangedPages);
    EXPECT_EQ(h.overview->ScheduledState(h.Entry("b.c")), kChangedPages);

    // Removing the last file of a directory removes the directory entry too.
    auto* lib = h.overview->FindScheduleDirectory(h.Path("Lib"));
    ASSERT_NE(lib, nullptr);
    // x.c is the only file in Lib, so its directory entry goes with it. The lib pointer must not
    // be used after this call, which is why the next check searches by path again.
    h.overview->RemoveScheduled({lib, lib->files.front().get()});
    EXPECT_EQ(h.overview->FindScheduleDirectory(h.Path("Lib")), nullptr);
    EXPECT_EQ(h.overview->writableDirectories(), 1);
    // A directory entry goes with all its files.
    h.overview->RemoveScheduled(h.overview->schedule().First());
    EXPECT_TRUE(h.overview->schedule().Empty());
    EXPECT_EQ(h.overview->writableDirectories(), 0);
}

TEST(ZOverview, ScheduledEntryTakesTheTimeOfTheVersionRead) {
    OverviewHarness h;
    h.Write("src/a.c", "int a;\n", 100);
    // Holds the time of the first version, which is out of date once the file is written again.
    const ZFileEntry listed = h.Entry("a.c");
    h.Write("src/a.c", "int a = 2;\n", 50); // saved after the listing
    ASSERT_EQ(h.overview->ScheduleFile(listed), ScheduleResult::Scheduled);
    ZScheduledFile& file = *h.Scheduled("src", "a.c");
    EXPECT_EQ(file.entry.time, h.Entry("a.c").time);
    ASSERT_EQ(UpdateSchedule(h.overview->schedule(), h.Context()), CommandResult::Done);
    // Compares a fresh entry with the record. Had the outdated time of the listing been recorded,
    // the file would count as changed here.
    EXPECT_EQ(h.telltale->Status(h.Entry("a.c")), TelltaleStatus::Unchanged);
}

TEST(ZOverview, FileThatCannotBePaginatedIsReportedAndNotScheduled) {
    OverviewHarness h;
    h.Write("src/empty.c", "");
    h.Write("src/blank.c", "   \n\t\n");
    // Answers are used in the order queued: Ok goes to empty.c, which returns 1, and Cancel to
    // blank.c, which returns 2. Neither answer gets the file scheduled.
    h.prompts.QueueAnswer(PromptAnswer::Ok);
    h.prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(h.Schedule("src", "empty.c"), 1);
    EXPECT_EQ(h.Schedule("src", "blank.c"), 2);
    ASSERT_EQ(h.prompts.questions().size(), 2u);
    EXPECT_EQ(h.prompts.questions()[0].messageId, 1097);
    EXPECT_EQ(h.prompts.questions()[0].arg1, "empty.c");
    EXPECT_EQ(h.prompts.questions()[0].buttons, PromptButtons::OkCancel);
    EXPECT_EQ(h.prompts.questions()[1].messageId, 1098);
    EXPECT_TRUE(h.overview->schedule().Empty());
    // The failed attempts leave no empty directory entry for src behind either.
    EXPECT_EQ(h.overview->writableDirectories(), 0);
}

TEST(ZOverview, RevalidateRepaginatesEditedFilesAndDropsDeletedOnes) {
    OverviewHarness h;
    h.Write("src/grow.c", OverviewHarness::CSource(10));
    h.Write("src/gone.c", "int gone;\n");
    h.Write("src/same.c", "int same;\n");
    ASSERT_EQ(h.Schedule("src", "grow.c"), 0);
    ASSERT_EQ(h.Schedule("src", "gone.c"), 0);
    ASSERT_EQ(h.Schedule("src", "same.c"), 0);
    ZScheduledFile* grow = h.Scheduled("src", "grow.c");
    ASSERT_EQ(ScheduledPageCount(*grow), 1u);

    h.Write("src/grow.c", OverviewHarness::CSource(200), 5);
    std::filesystem::remove(h.Path("src/gone.c"));
    EXPECT_TRUE(h.overview->RevalidateSchedule());
    EXPECT_EQ(h.Scheduled("src", "gone.c"), nullptr);
    // The same object is paginated again in place, so pointers to a scheduled file outlast an edit
    // on disk.
    ASSERT_EQ(h.Scheduled("src", "grow.c"), grow);
    EXPECT_GT(ScheduledPageCount(*grow), 1u);
    EXPECT_NE(h.Scheduled("src", "same.c"), nullptr);
    // The first call already took in both changes, so a second one finds nothing to do and returns
    // false.
    EXPECT_FALSE(h.overview->RevalidateSchedule());
}

TEST(ZOverview, RevalidateNeverWritesPendingEditsOverAnotherProgramsChange) {
    OverviewHarness h;
    h.Write("src/both.c", OverviewHarness::CSource(10));
    ASSERT_EQ(h.Schedule("src", "both.c"), 0);
    ZSourceFile& file = *h.Scheduled("src", "both.c")->source;
    // The break is inserted at the current position, so the seek has to come first.
    file.SeekDisplayLine(5);
    file.InsertPageBreak(kTopicBreak, "Mine");
    ASSERT_TRUE(file.HasPendingEdits());

    const std::string theirs = OverviewHarness::CSource(12, {{3, "/** Theirs */"}});
    h.Write("src/both.c", theirs, 5);
    h.overview->RevalidateSchedule();
    // A byte for byte match shows that the pending break was not saved into the newer file.
    EXPECT_EQ(h.Bytes("src/both.c"), theirs);
    ASSERT_FALSE(h.prompts.questions().empty());
    EXPECT_EQ(h.prompts.questions()[0].messageId, 1043);
    EXPECT_FALSE(file.HasPendingEdits());
    ASSERT_NE(file.FirstBreak()->next, nullptr);
    // The break list is rebuilt from the new contents. Had the old one survived, the title here
    // would be "Mine".
    EXPECT_STREQ(file.FirstBreak()->next->title, "Theirs");
}

} // namespace
} // namespace marlinde::test
