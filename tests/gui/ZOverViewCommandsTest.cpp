/*
 * Drives a whole overview window through commands, buttons and double-clicks, then checks its
 * lists, the recorded prompts, the files on disk and the printed output. The usual path is to
 * write sources through the harness's model, call Open, put files in the schedule, run a command
 * by its number and read what changed. Prompts pile up in one list for the whole test, so it is
 * cleared before a command whose prompts are counted. The dialog tests hand WithModal two
 * functions: one runs the command, the other works the open dialog and has to close it.
 */
#include "OverviewGuiHarness.h"

#include "device/CairoPrinterSource.h"
#include "dialogs/ZSelectDirectoryDialog.h"
#include "dialogs/ZStatisticsDialog.h"
#include "dialogs/ZTabSettingDialog.h"
#include "overview/ScheduleStatistics.h"
#include "overview/SourceFileFacts.h"
#include "print/RecordingPrintDevice.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>

namespace marlinde {
namespace {

using test::OverviewHarness;
using test::OverviewWindow;
using test::WithModal;

// The page count pdfinfo reports, -1 when it cannot tell.
int PdfPages(const std::string& path) {
    // The quotes let the path hold spaces. A missing tool or an unreadable file prints no page
    // line, and as its error text is discarded the result simply stays -1.
    const std::string command = "pdfinfo '" + path + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char line[256];
    int pages = -1;
    // A line that doesn't match leaves pages as it was, so the whole output can be run through:
    // "Page size: ..." fails at the fifth character and "Pages: 2" stores 2.
    while (std::fgets(line, sizeof line, pipe))
        std::sscanf(line, "Pages: %d", &pages);
    ::pclose(pipe);
    return pages;
}

TEST(OverviewPrint, PrintsTheChangedPagesToAPdfRecordsThemAndASecondPrintHasNothingToDo) {
    OverviewWindow w;
    test::CopySamples(w.model.Path("samples"));
    // Set before Open, so that the window comes up on the samples and not on src, where the other
    // tests start.
    w.model.current->Set(w.model.Path("samples"));
    w.Open();
    CairoPrinterSource printer;
    const std::string pdf = w.model.Path("out.pdf");
    printer.SetPdfOutput(pdf);
    w.view->SetPrinterSource(&printer);

    // These two buttons, in this order, schedule the files shown. For a directory with two files
    // that gives three schedule lines, as the next test counts.
    w.Button(35005).click();
    w.Button(35003).click();
    // Taken before the command because a completed print empties the schedule, and the expected
    // numbers would go with it.
    const ScheduleStatistics before = ComputeScheduleStatistics(w.model.overview->schedule());
    ASSERT_GE(before.filesInSchedule, 5u);
    // With nothing to print the command would end in the 1045 notice tested further down, and the
    // checks on the PDF would mean nothing.
    ASSERT_GT(before.pagesToPrint, 0u);
    EXPECT_TRUE(w.Enabled(57607));
    w.model.prompts.Clear();
    w.Run(57607);

    // The confirmation counted the files and pages; the PDF holds them.
    bool confirmed = false;
    // The whole list is searched because the position of the confirmation among the prompts is not
    // part of what is tested.
    for (const auto& q : w.model.prompts.questions())
        confirmed =
            confirmed || (q.messageId == 1018 && q.arg1 == std::to_string(before.filesToPrint));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(PdfPages(pdf), static_cast<int>(before.pagesToPrint));
    EXPECT_TRUE(w.model.Exists("samples/marlinde.tta"));
    EXPECT_EQ(w.Schedule().Count(), 0);
    // An unscheduled file shows icon 10 once its pages are recorded. The same file in the schedule
    // with nothing to print shows 16.
    for (int i = 0; i < w.Files().Count(); ++i)
        EXPECT_EQ(w.Files().lines().Item(i).icon, 10)
            << w.Files().lines().Item(i).text.toStdString();

    // Scheduled again, every file has nothing to print: Print asks nothing,
    // prints nothing and empties the schedule, and then says so.
    std::filesystem::remove(pdf);
    w.Button(35005).click();
    w.Button(35003).click();
    // The schedule list has a line for the directory as well as lines for its files, so one icon
    // value is not enough here.
    for (int icon : w.Icons(w.Schedule()))
        EXPECT_TRUE(icon == 8 || icon == 16) << icon;
    w.model.prompts.Clear();
    w.Run(57607);
    ASSERT_EQ(w.model.prompts.questions().size(), 1u);
    EXPECT_EQ(w.model.prompts.questions()[0].messageId, 1045);
    EXPECT_EQ(w.model.prompts.questions()[0].buttons, PromptButtons::Ok);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(w.Schedule().Count(), 0);
    EXPECT_TRUE(w.Enabled(32853)); // the fallback copy is there now
}

// A file that cannot be read again while it prints: each of its lines asks
// Retry/Cancel, Cancel goes on, and the file stays scheduled and unrecorded
// while the file printed before it is recorded.
TEST(OverviewPrint, AFileUnreadableWhileItPrintsStaysScheduled) {
    OverviewWindow w;
    w.model.Write("src/a.c", "int a;\n");
    w.model.Write("src/b.c", "int b;\n");
    w.Open();
    const std::string b = w.model.Path("src/b.c");
    RecordingPrinterSource printer;
    // Builds the device when the job asks for one. The lambdas hold b by reference, which works
    // because b is declared before printer and so outlives it.
    printer.make = [&b] {
        auto device = std::make_unique<RecordingPrintDevice>(1200, 1600, 600);
        // The same metrics for any font keep the page layout independent of the fonts installed on
        // the machine.
        device->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 2}; };
        // a.c has a single line and so fills one page. Moving b.c away when page 1 ends therefore
        // hits the gap between the files: b.c was readable when it was scheduled but is gone when
        // its own page is produced.
        device->afterEndPage = [&b](int page) {
            if (page == 1) // a.c's only page is out
                std::filesystem::rename(b, b + ".away");
        };
        return device;
    };
    w.view->SetPrinterSource(&printer);
    w.Button(35005).click();
    w.Button(35003).click();
    ASSERT_EQ(w.Schedule().Count(), 3); // the directory and its two files
    w.model.prompts.Clear();
    w.Run(57607);
    // Prompts are filtered by button set and file name, as the list also holds others from the
    // same run. The number depends on how many lines are asked for, so one is enough.
    int readQuestions = 0;
    for (const auto& q : w.model.prompts.questions())
        if (q.buttons == PromptButtons::RetryCancel && q.arg1 == "b.c")
            ++readQuestions;
    EXPECT_GT(readQuestions, 0);
    ASSERT_EQ(printer.made.size(), 1u);
    EXPECT_EQ(printer.made[0]->pagesStarted, 2); // b.c's page went out all the same
    // Put back before the schedule is examined, so the checks below see b.c in its place again.
    std::filesystem::rename(b + ".away", b);
    // What remains is the directory's line and b.c; a.c was recorded and has left.
    EXPECT_EQ(w.Schedule().Count(), 2);
    ASSERT_NE(w.model.Scheduled("src", "b.c"), nullptr);
    EXPECT_EQ(w.model.Scheduled("src", "a.c"), nullptr);
    // The page that went out doesn't count as printed, because its text could not be read.
    EXPECT_EQ(ScheduledPagesToPrint(*w.model.Scheduled("src", "b.c")), 1u);
    EXPECT_TRUE(w.model.Exists("src/marlinde.tta"));
}

TEST(OverviewPrint, UpdateRecordsWithoutPrintingAndFallbackPutsTheTelltaleBack) {
    OverviewWindow w;
    w.model.Write("src/a.c", OverviewHarness::CSource(10));
    w.Open();
    // Fallback is disabled until the directory has a copy of an earlier telltale to return to.
    EXPECT_FALSE(w.Enabled(32853));
    w.DoubleClick(w.Files(), 0);
    w.Run(57609);
    EXPECT_EQ(w.model.prompts.questions().back().messageId, 1021);
    EXPECT_EQ(w.Files().lines().Item(0).icon, 10);
    // Scheduled again, the file has nothing to mark: the telltale is
    // rewritten all the same, the schedule emptied, and the user told.
    w.DoubleClick(w.Files(), 0);
    w.model.prompts.Clear();
    w.Run(57609);
    ASSERT_EQ(w.model.prompts.questions().size(), 1u);
    EXPECT_EQ(w.model.prompts.questions()[0].messageId, 1048);
    EXPECT_EQ(w.model.prompts.questions()[0].buttons, PromptButtons::Ok);
    EXPECT_EQ(w.Schedule().Count(), 0);
    // The first update had no telltale to keep. The second one did, and it became the copy that
    // enables Fallback.
    ASSERT_TRUE(w.Enabled(32853));
    w.DoubleClick(w.Files(), 0);
    w.Run(32853);
    EXPECT_EQ(w.model.prompts.questions().back().messageId, 1057);
    // The overview's schedule is cleared and the lists show the old telltale.
    EXPECT_EQ(w.Schedule().Count(), 0);
    // Still 10: the telltale put back is the one from the first update, which had already recorded
    // this unchanged file.
    EXPECT_EQ(w.Files().lines().Item(0).icon, 10);
    // Falling back uses up the copy, so it can't be done twice in a row.
    EXPECT_FALSE(w.Enabled(32853));
}

// Changed pages only in a directory on a read-only drive (the schedule's
// flag, as the drive sets it): nothing can be marked, and the notice says
// why.
TEST(OverviewPrint, UpdateWithChangesOnlyOnAReadOnlyDriveSaysSo) {
    OverviewWindow w;
    w.model.Write("src/a.c", OverviewHarness::CSource(10));
    w.model.Dir("lib");
    w.Open();
    w.DoubleClick(w.Files(), 0);
    ZSchedule& schedule = w.model.overview->schedule();
    // Set by hand, as the test's directory is really writable. It has to happen after the
    // double-click, which creates the schedule's entry for src.
    schedule.Directories().front()->writable = false;
    // A writable directory without changes must not turn the notice into the plain "nothing to
    // mark" one, 1048.
    schedule.MakeScheduleDirectory(w.model.Path("lib"), true); // writable, nothing to mark
    w.model.prompts.Clear();
    w.Run(57609);
    ASSERT_EQ(w.model.prompts.questions().size(), 1u);
    EXPECT_EQ(w.model.prompts.questions()[0].messageId, 1049);
    EXPECT_EQ(w.Schedule().Count(), 0);
}

// What an editing window hands in: it records that its range bar refreshed.
struct EditorHooks : FileCommandHooks {
    int refreshed = 0;
    void Refresh() override { ++refreshed; }
};

TEST(OverviewPrint, AnEditingWindowPrintsItsFileAndTheOverviewShowsItsNewState) {
    OverviewWindow w;
    w.model.Write("src/a.c", OverviewHarness::CSource(80));
    w.model.Write("src/b.c", OverviewHarness::CSource(10));
    w.Open();
    CairoPrinterSource printer;
    const std::string pdf = w.model.Path("one.pdf");
    printer.SetPdfOutput(pdf);
    w.view->SetPrinterSource(&printer);
    w.DoubleClick(w.Files(), 0);
    w.DoubleClick(w.Files(), 1);
    // The reference is used down to the Fallback call. That relies on the editor commands leaving
    // the file scheduled, unlike 57607 and 57609 run from the overview, which empty the schedule.
    ZScheduledFile& a = *w.model.Scheduled("src", "a.c");
    EditorHooks hooks;
    EXPECT_EQ(w.view->PrintFromEditor(a, hooks), CommandResult::Done);
    // The 80 lines of a.c take two pages. b.c is scheduled too, and a third page would show that
    // it had been printed along with it.
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_EQ(hooks.refreshed, 1);
    // The file stays scheduled, now with nothing to print, and its line is selected.
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{"a.c"}));
    EXPECT_EQ(w.Schedule().lines().Item(1).icon, 16);
    EXPECT_EQ(w.Files().lines().Item(0).icon, 16);
    EXPECT_EQ(w.model.prompts.questions().back().messageId, 1017);

    // Fallback from the editing window puts the pages back to print.
    EXPECT_EQ(w.view->UpdateFromEditor(*w.model.Scheduled("src", "b.c"), hooks),
              CommandResult::Done);
    EXPECT_EQ(w.view->FallbackFromEditor(a, hooks), CommandResult::Done);
    // The print recorded a.c, and the update of b.c then kept that telltale as the copy. Fallback
    // returns to it, so a.c still has 0 pages to print; what is undone is the recording of b.c.
    EXPECT_EQ(w.Schedule().lines().Item(1).icon, 16);
    EXPECT_EQ(w.Schedule().lines().Item(1).second, "(0)");
    EXPECT_EQ(w.ScheduledNames(), (std::vector<std::string>{"a.c", "b.c"}));
    EXPECT_FALSE(w.Enabled(32853));
}

TEST(OverviewPrint, FallbackFromAnEditingWindowLeavesAFileOfAnotherDirectoryAsItWas) {
    OverviewWindow w;
    w.model.Dir("other");
    w.model.Write("other/b.c", OverviewHarness::CSource(10));
    w.model.Write("src/a.c", OverviewHarness::CSource(10));
    // The other directory gets a fallback copy: two updates in a row.
    w.model.current->Set(w.model.Path("other"));
    w.Open();
    // Two rounds are needed because the first only writes the telltale and the second turns it
    // into the copy. Each round empties the schedule, so the file is scheduled again.
    for (int i = 0; i < 2; ++i) {
        w.DoubleClick(w.Files(), 0);
        w.Run(57609);
    }
    ASSERT_TRUE(w.model.Exists("other/autosave.tta"));
    // a.c of src is printed from its editing window...
    w.model.current->Set(w.model.Path("src"));
    w.view->Refresh();
    w.DoubleClick(w.Files(), 0);
    ZScheduledFile& a = *w.model.Scheduled("src", "a.c");
    EditorHooks hooks;
    ASSERT_EQ(w.view->UpdateFromEditor(a, hooks), CommandResult::Done);
    ASSERT_EQ(ScheduledPagesToPrint(a), 0u);
    // ...and Fallback, with the overview on the other directory, puts back
    // that directory's telltale: a.c's own history is untouched.
    w.model.current->Set(w.model.Path("other"));
    w.view->Refresh();
    // Fallback works on the directory the overview shows, not on the one that holds the file
    // passed in.
    EXPECT_EQ(w.view->FallbackFromEditor(a, hooks), CommandResult::Done);
    EXPECT_EQ(ScheduledPagesToPrint(a), 0u);
    EXPECT_EQ(w.Schedule().lines().Item(1).icon, 16);
}

// An overview window over a small directory tree, with helpers for the dialog's list. The
// directories are made before Open.
struct Tree : OverviewWindow {
    Tree() {
        model.Dir("src/one/deep");
        model.Dir("src/two");
        Open();
    }
    static QListWidget& Directories(ZSelectDirectoryDialog& d) {
        return *d.findChild<QListWidget*>("ctl101");
    }
    // Gives the line whose text is exactly the name, or -1 if there is none.
    static int Line(ZSelectDirectoryDialog& d, const QString& name) {
        const auto found = Directories(d).findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? -1 : Directories(d).row(found.front());
    }
    static void DoubleClickLine(ZSelectDirectoryDialog& d, int line) {
        QListWidget& list = Directories(d);
        // Sends the list's signal directly, so the line needn't be visible on screen. The line
        // must exist, since item() returns null for -1.
        emit list.itemDoubleClicked(list.item(line));
    }
};

TEST(OverviewSelectDirectory, CancelAfterMovingLeavesTheDirectoryAndOkTakesTheNewOne) {
    Tree w;
    WithModal<ZSelectDirectoryDialog>([&] { w.Run(32788); },
                                      [&](ZSelectDirectoryDialog& d) {
                                          EXPECT_EQ(d.objectName(), "dlg167");
                                          EXPECT_EQ(d.path(), w.model.Path("src"));
                                          Tree::DoubleClickLine(d, Tree::Line(d, "one"));
                                          // Its line is looked up only now because "deep" appears
                                          // once the first double-click has moved the list into
                                          // "one".
                                          Tree::DoubleClickLine(d, Tree::Line(d, "deep"));
                                          EXPECT_EQ(d.path(), w.model.Path("src/one/deep"));
                                          d.findChild<QPushButton*>("ctl2")->click();
                                      });
    // Moving about changes the dialog's own path; the current directory follows on OK alone.
    EXPECT_EQ(w.model.current->Path(), w.model.Path("src"));

    WithModal<ZSelectDirectoryDialog>([&] { w.Run(32788); },
                                      [&](ZSelectDirectoryDialog& d) {
                                          // OK moves to the selected line first.
                                          Tree::Directories(d).setCurrentRow(Tree::Line(d, "two"));
                                          d.findChild<QPushButton*>("ctl1")->click();
                                      });
    EXPECT_EQ(w.model.current->Path(), w.model.Path("src/two"));
    EXPECT_EQ(w.view->title().toStdString(), w.model.Path("src/two"));
}

TEST(OverviewSelectDirectory, ADirectoryThatCannotBeReadGivesItsMessage) {
    Tree w;
    WithModal<ZSelectDirectoryDialog>([&] { w.Run(32788); },
                                      [&](ZSelectDirectoryDialog& d) {
                                          // The line is found while the directory still exists.
                                          // The list keeps showing it after the removal, which is
                                          // how a user would come to open a directory that is
                                          // gone.
                                          const int line = Tree::Line(d, "one");
                                          std::filesystem::remove_all(w.model.Path("src/one"));
                                          Tree::DoubleClickLine(d, line);
                                          // A failed move keeps the old path and leaves the dialog
                                          // open for another choice.
                                          EXPECT_EQ(d.path(), w.model.Path("src"));
                                          EXPECT_TRUE(d.isVisible());
                                          d.findChild<QPushButton*>("ctl2")->click();
                                      });
    ASSERT_FALSE(w.model.prompts.questions().empty());
    EXPECT_EQ(w.model.prompts.questions().back().messageId, 1029);
    EXPECT_EQ(w.model.prompts.questions().back().arg1, "one");
}

TEST(OverviewTabSetting, RefusesOutOfRangeAndWritesTheDirectoryAndTheDefault) {
    OverviewWindow w;
    w.model.Dir("other");
    w.Open();
    WithModal<ZTabSettingDialog>([&] { w.Run(32814); },
                                 [&](ZTabSettingDialog& d) {
                                     auto* edit = d.findChild<QLineEdit*>("ctl1002");
                                     EXPECT_EQ(edit->text(), "4");
                                     // The first value above the range of 2 to 16: OK is refused
                                     // and the dialog stays open for the correction.
                                     edit->setText("17");
                                     d.findChild<QPushButton*>("ctl1")->click();
                                     EXPECT_TRUE(d.isVisible());
                                     edit->setText("8");
                                     d.findChild<QCheckBox*>("ctl1003")->setChecked(true);
                                     d.findChild<QPushButton*>("ctl1")->click();
                                 });
    // One prompt in all, so 17 was refused and 8 was accepted without a question.
    ASSERT_EQ(w.model.prompts.questions().size(), 1u);
    EXPECT_EQ(w.model.prompts.questions()[0].messageId, 61714);
    EXPECT_EQ(w.model.prompts.questions()[0].arg1, "2");
    EXPECT_EQ(w.model.prompts.questions()[0].arg2, "16");
    // The setting is stored under the directory's path. The 0 passed as default would show up if
    // nothing had been written.
    EXPECT_EQ(w.model.app->GetProfileInt("Paths", w.model.Path("src"), 0), 8);
    EXPECT_EQ(w.model.app->GetProfileInt("Options", "TabDefault", 0), 8);
    EXPECT_EQ(w.view->description(), "80x63, tab 8 (0 files shown).");
    w.model.current->Set(w.model.Path("other"));
    // "other" was given no setting of its own and takes the new default, 8.
    EXPECT_EQ(w.model.current->TabSetting(), 8);
}

TEST(OverviewStatistics, ShowsTheScheduleCounts) {
    OverviewWindow w;
    w.model.Write("src/a.c", OverviewHarness::CSource(10));
    w.model.Write("src/b.c", OverviewHarness::CSource(130));
    w.Open();
    // Labels are found by object name, "ctl" plus the number. The result is used unchecked, so the
    // id must exist in the dialog.
    auto field = [](QDialog& d, int id) {
        return d.findChild<QLabel*>(QStringLiteral("ctl%1").arg(id))->text().toStdString();
    };
    WithModal<ZStatisticsDialog>([&] { w.Run(32852); },
                                 [&](ZStatisticsDialog& d) {
                                     EXPECT_EQ(d.windowTitle(), "Statistics");
                                     // Nothing is scheduled yet, so all eight counters start at
                                     // zero.
                                     for (int id : {1105, 1109, 1106, 1110, 1107, 1111, 1108, 1132})
                                         EXPECT_EQ(field(d, id), "0") << id;
                                     EXPECT_EQ(field(d, 1131), "0ms");
                                     // Just the unit is checked, as the amount is not fixed by the
                                     // test.
                                     EXPECT_EQ(field(d, 1133).back(), 'K');
                                     d.accept();
                                 });
    w.Button(35005).click();
    w.Button(35003).click();
    const ScheduleStatistics s = ComputeScheduleStatistics(w.model.overview->schedule());
    WithModal<ZStatisticsDialog>([&] { w.Run(32852); },
                                 [&](ZStatisticsDialog& d) {
                                     EXPECT_EQ(field(d, 1105), "2");
                                     EXPECT_EQ(field(d, 1106), std::to_string(s.totalPages));
                                     // The lines of both files, 10 + 130.
                                     EXPECT_EQ(field(d, 1107), "140");
                                     EXPECT_EQ(field(d, 1132),
                                               std::to_string(140 + s.commentLines));
                                     d.accept();
                                 });
}

} // namespace
} // namespace marlinde
