/*
 * Drives the overview window through real Qt mouse, key and context menu events and checks what
 * its file list and schedule list then show. Each test writes source files through the harness's
 * model, opens a view on them, acts on a list, button or command, and reads back line texts, icon
 * numbers, selections and the recorded prompts and opened files. The first fixtures hold the view
 * alone, while the last one puts it inside the main frame, so that menus, printing and editing
 * windows take part. Files a test wants in the first listing are written before the window opens,
 * and later changes on disk show after a refresh. Enabled states are computed on request, so the
 * framed tests call UpdateCommands before they read an action. Icon 8 marks a directory, 12 a file
 * not scheduled, 17 a scheduled file with pages to print and 16 one with nothing to print.
 */
#include "OverviewGuiHarness.h"

#include "engine/FileState.h"
#include "engine/ZSourceFile.h"
#include "overview/ZOverFrame.h"

#include "device/CairoPrinterSource.h"
#include "editing/ZEditFrame.h"
#include "editing/ZEditView.h"
#include "engine/ZSourceFile.h"
#include "shell/ZMainFrame.h"
#include <QContextMenuEvent>

#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

using test::OverviewHarness;
using test::OverviewWindow;

// A directory of three C files, a text file and a subdirectory.
struct SmallDirectory : OverviewWindow {
    // The files are written out of alphabetical order, so a sorted list proves that the view
    // sorts. delta.c is the one source too long for a page of 63 lines, which gives the tests a
    // file of two pages.
    SmallDirectory() {
        model.Write("src/beta.c", OverviewHarness::CSource(10));
        model.Write("src/alpha.c", OverviewHarness::CSource(10));
        model.Write("src/gamma.txt", "some text\n");
        model.Write("src/delta.c", OverviewHarness::CSource(70));
        model.Dir("src/sub");
        Open();
    }
};

// Nothing is scheduled at first, so the four files all carry icon 12; the double click then both
// schedules delta.c and opens it.
TEST(OverviewLists, FileListShowsDirectoriesFirstWithTheirIconsAndScheduleListItsColumns) {
    SmallDirectory w;
    EXPECT_EQ(w.Texts(w.Files()),
              (std::vector<std::string>{"sub", "alpha.c", "beta.c", "delta.c", "gamma.txt"}));
    EXPECT_EQ(w.Icons(w.Files()), (std::vector<int>{8, 12, 12, 12, 12}));
    // The count leaves out the subdirectory: the list has five lines but four files.
    EXPECT_EQ(w.view->description(), "80x63, tab 4 (4 files shown).");
    EXPECT_EQ(w.view->title().toStdString(), w.model.Path("src"));

    w.DoubleClick(w.Files(), w.Row(w.Files(), "delta.c"));
    EXPECT_EQ(w.opened, (std::vector<std::string>{"delta.c"}));
    EXPECT_EQ(w.Texts(w.Schedule()), (std::vector<std::string>{w.model.Path("src"), "delta.c"}));
    EXPECT_EQ(w.Icons(w.Schedule()), (std::vector<int>{8, 17}));
    // The second column gives the page range and, in brackets, the number of pages: 70 source
    // lines on pages of 63 make pages 1 to 2, hence 2.
    EXPECT_EQ(w.Schedule().lines().Item(1).second, "1-2 (2)");
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{"delta.c"}));
    // The file list's line shows the scheduled file's print selection.
    EXPECT_EQ(w.Files().lines().Item(w.Row(w.Files(), "delta.c")).icon, 17);
    const QFontMetrics metrics(w.Schedule().font());
    // The expected width is measured with the list's own font, so the check holds whatever font
    // the machine supplies: a name of eight and three characters plus a blank, then the icon and 4
    // pixels.
    EXPECT_EQ(w.Schedule().SecondColumn(),
              metrics.horizontalAdvance("mmmmmmmm.mmm ") + w.Schedule().IconSide() + 4);
    EXPECT_EQ(w.Schedule().font().family(), w.Files().font().family());
}

// Clicks on a directory and on a file already scheduled must leave no trace, so of the three
// clicks only the one on alpha.c counts.
TEST(OverviewLists, MouseSelectsOnlyFilesNotYetScheduled) {
    SmallDirectory w;
    w.DoubleClick(w.Files(), w.Row(w.Files(), "beta.c"));
    w.Click(w.Files(), w.Row(w.Files(), "sub"));
    w.Click(w.Files(), w.Row(w.Files(), "beta.c"));
    w.Click(w.Files(), w.Row(w.Files(), "alpha.c"));
    EXPECT_EQ(w.Selected(w.Files()), (std::vector<std::string>{"alpha.c"}));
    // A second click takes a file out of the selection again.
    w.Click(w.Files(), w.Row(w.Files(), "alpha.c"));
    EXPECT_TRUE(w.Selected(w.Files()).empty());
    // The command depends on the file selection, which the second click has just emptied.
    EXPECT_FALSE(w.Command(35003).isEnabled());

    w.Button(35005).click(); // Select All
    // Select All follows the same rule as the mouse: sub is a directory and beta.c is scheduled
    // already, so three of the five lines are taken.
    EXPECT_EQ(w.Selected(w.Files()), (std::vector<std::string>{"alpha.c", "delta.c", "gamma.txt"}));
    EXPECT_TRUE(w.Command(35003).isEnabled());
}

TEST(OverviewLists, ScheduleTakesTheSelectedFilesAndIgnoresADirectory) {
    SmallDirectory w;
    // The keyboard selects a directory too; the mouse adds two files.
    w.Key(w.Files(), Qt::Key_Home);
    // A click adds to what the keyboard selected and does not replace it, so sub stays selected
    // beside the two files.
    w.Click(w.Files(), w.Row(w.Files(), "alpha.c"));
    w.Click(w.Files(), w.Row(w.Files(), "gamma.txt"));
    EXPECT_EQ(w.Selected(w.Files()), (std::vector<std::string>{"sub", "alpha.c", "gamma.txt"}));
    QTest::keyClick(w.view.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(w.ScheduledNames(), (std::vector<std::string>{"alpha.c", "gamma.txt"}));
    // Scheduling takes the files out of the selection, but the directory it passed over stays
    // selected.
    EXPECT_EQ(w.Selected(w.Files()), (std::vector<std::string>{"sub"}));
    EXPECT_EQ(w.Texts(w.Schedule()),
              (std::vector<std::string>{w.model.Path("src"), "alpha.c", "gamma.txt"}));
    // The last file scheduled ends up selected, ready for the next action on the schedule list.
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{"gamma.txt"}));
    // A widget has the keyboard focus only while its window is active, which a test run cannot
    // count on, so the focus is required just in that case.
    EXPECT_TRUE(w.Schedule().hasFocus() || !w.view->isActiveWindow());
}

// Empty files serve as the ones that cannot be paginated. They alternate with good ones, so the
// run meets a question at a.c, goes on to b.c, and meets the second question at c.c.
TEST(OverviewLists, AFileThatCannotBePaginatedAsksOkOrCancelAndCancelStopsTheSchedule) {
    OverviewWindow w;
    w.model.Write("src/a.c", "");
    w.model.Write("src/b.c", OverviewHarness::CSource(3));
    w.model.Write("src/c.c", "");
    w.model.Write("src/d.c", OverviewHarness::CSource(3));
    w.Open();
    // OK goes on with the next file; Cancel stops and clears the selection.
    w.model.prompts.QueueAnswer(PromptAnswer::Ok);
    // Answers are taken in the order they were queued: Ok goes to a.c and Cancel to c.c. They must
    // be in place before the button is clicked, because the questions come up during the click.
    w.model.prompts.QueueAnswer(PromptAnswer::Cancel);
    w.Button(35005).click();
    w.Button(35003).click();
    // An ASSERT is needed here because the checks below index the first two questions.
    ASSERT_EQ(w.model.prompts.questions().size(), 2u);
    for (const auto& q : w.model.prompts.questions()) {
        EXPECT_EQ(q.messageId, 1097);
        EXPECT_EQ(q.buttons, PromptButtons::OkCancel);
    }
    EXPECT_EQ(w.model.prompts.questions()[0].arg1, "a.c");
    EXPECT_EQ(w.model.prompts.questions()[1].arg1, "c.c");
    // Cancel keeps what was scheduled before it, so b.c stays, and d.c is never reached although
    // it could be paginated.
    EXPECT_EQ(w.ScheduledNames(), (std::vector<std::string>{"b.c"}));
    EXPECT_TRUE(w.Selected(w.Files()).empty());
}

TEST(OverviewLists, RemovingTheLastFileOfADirectoryRemovesItsLineAndSelectsTheSameIndex) {
    OverviewWindow w;
    w.model.Dir("one");
    w.model.Dir("two");
    w.model.Write("one/a.c", OverviewHarness::CSource(3));
    w.model.Write("two/b.c", OverviewHarness::CSource(3));
    w.model.Write("two/c.c", OverviewHarness::CSource(3));
    // The current directory is set before the window opens, so the first listing is that of one
    // and a.c can be double clicked in it.
    w.model.current->Set(w.model.Path("one"));
    w.Open();
    w.DoubleClick(w.Files(), w.Row(w.Files(), "a.c"));
    // Files from a second directory come in by path, which gives the schedule a second directory
    // line with its own files below it.
    w.view->OpenPath(w.model.Path("two/b.c"));
    w.view->OpenPath(w.model.Path("two/c.c"));
    ASSERT_EQ(w.Texts(w.Schedule()), (std::vector<std::string>{w.model.Path("one"), "a.c",
                                                               w.model.Path("two"), "b.c", "c.c"}));
    w.Click(w.Schedule(), 1);
    w.Button(35000).click(); // Remove
    EXPECT_EQ(w.Texts(w.Schedule()), (std::vector<std::string>{w.model.Path("two"), "b.c", "c.c"}));
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{"b.c"}));
    // At the end of the list the last line is selected.
    w.Click(w.Schedule(), 2);
    QTest::keyClick(w.view.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{"b.c"}));
    // Alt+C clears the schedule (the Specific button's mnemonic gives way).
    QTest::keyClick(w.view.get(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(w.Schedule().Count(), 0);
    // The display mode is still Standard, which shows that the key press did not reach the
    // Specific button.
    EXPECT_EQ(w.model.app->fileDisplay(), ZApp::kDisplayStandard);
    w.view->OpenPath(w.model.Path("two/b.c"));
    w.Click(w.Schedule(), 0);
    // A directory line goes with all its files.
    w.Click(w.Schedule(), 0);
    // The directory line was clicked twice and is still selected here; a second click does not
    // take it out, as it would in the file list.
    w.Button(35000).click();
    EXPECT_EQ(w.Schedule().Count(), 0);
    // With an empty schedule these commands have nothing to work on and must be off.
    EXPECT_FALSE(w.Command(35002).isEnabled());
    EXPECT_FALSE(w.Enabled(57607));
}

// These changes go straight to the overview object and bypass the view, so the lists can learn of
// them only by being notified.
TEST(OverviewLists, TheListsFollowScheduleChangesMadeElsewhere) {
    SmallDirectory w;
    w.DoubleClick(w.Files(), w.Row(w.Files(), "alpha.c"));
    w.DoubleClick(w.Files(), w.Row(w.Files(), "beta.c"));
    ZOverview& overview = *w.model.overview;
    // A file leaving the schedule takes its line with it at once.
    overview.RemoveScheduled(overview.schedule().EntryOf(*w.model.Scheduled("src", "alpha.c")));
    // No events are processed before this check: the line has to vanish during the removal itself,
    // so that the list never shows an entry that has left the schedule.
    EXPECT_EQ(w.Texts(w.Schedule()), (std::vector<std::string>{w.model.Path("src"), "beta.c"}));
    overview.RemoveScheduled(overview.schedule().EntryOf(*w.model.Scheduled("src", "beta.c")));
    // With beta.c the last file of the directory has gone, and the directory's line goes with it.
    EXPECT_EQ(w.Schedule().Count(), 0);
    // A file scheduled elsewhere shows once the change is complete.
    ASSERT_EQ(overview.ScheduleFile(w.model.Entry("gamma.txt")), ScheduleResult::Scheduled);
    // An addition reaches the lists through the event loop, unlike a removal, so pending events
    // must run before the lists are read.
    QApplication::processEvents();
    EXPECT_EQ(w.Texts(w.Schedule()), (std::vector<std::string>{w.model.Path("src"), "gamma.txt"}));
    EXPECT_EQ(w.Files().lines().Item(w.Row(w.Files(), "gamma.txt")).icon, 17);
    EXPECT_EQ(w.Files().lines().Item(w.Row(w.Files(), "alpha.c")).icon, 12);
}

TEST(OverviewLists, FilterButtonsRewriteFileDisplayAndRefresh) {
    SmallDirectory w;
    // This file is written after the window opened, so it can appear only if the button refreshes
    // the list from disk.
    w.model.Write("src/notes.xyz", "?\n");
    w.Button(32795).click(); // All
    EXPECT_EQ(w.model.app->GetProfileInt("Options", "FileDisplay", 0), 1);
    EXPECT_NE(w.Row(w.Files(), "notes.xyz"), -1);
    // Choosing the button already set does nothing.
    w.model.Write("src/more.xyz", "?\n");
    w.Button(32795).click();
    // The six lines are sub, the four first files and notes.xyz. A seventh, more.xyz, would mean
    // that the repeated click had read the directory again.
    EXPECT_EQ(w.Files().Count(), 6);
    w.Button(32798).click(); // To print
    // The value has two parts: the low part names the group, 1 for All and 2 for Standard, and
    // 0x100 is the To print flag. All with To print gives 0x100 + 1 = 0x101.
    EXPECT_EQ(w.model.app->GetProfileInt("Options", "FileDisplay", 0), 0x101);
    EXPECT_TRUE(w.Button(32798).isChecked());
    w.Button(32796).click(); // Standard keeps To print
    // Changing the group replaces the low part and keeps the flag, so 0x101 becomes 0x102.
    EXPECT_EQ(w.model.app->GetProfileInt("Options", "FileDisplay", 0), 0x102);
    EXPECT_TRUE(w.Button(32796).isChecked());
    EXPECT_FALSE(w.Button(32795).isChecked());
}

// A file list of 30 entries in columns of 10 lines.
struct ThirtyFiles : OverviewWindow {
    // Names run f00 to f11, x12, f13 to f19 and g20 to g29. Sorting puts x12.c at the end, so each
    // f after it moves up one: f13.c is row 12, g20.c row 19, g29.c row 28 and x12.c row 29. The
    // tests rely on these rows.
    ThirtyFiles() {
        for (int i = 0; i < 30; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%c%02d.c", i == 12 ? 'x' : i < 20 ? 'f' : 'g', i);
            model.Write(std::string("src/") + name, "int x;\n");
        }
        Open({900, 500});
    }
    // Sizes the file list to `columns` whole columns of 10 lines.
    void Columns(int columns) {
        ZOverListView& list = Files();
        // A resize can change the list's own measures, such as the room its frame and scroll bar
        // take from the viewport. The size is therefore worked out afresh three times, with the
        // events run in between.
        for (int round = 0; round < 3; ++round) {
            const QSize extra = list.size() - list.viewport()->size();
            list.setFixedSize(columns * list.ColumnWidth() + extra.width(),
                              10 * list.ItemHeight() + extra.height());
            QApplication::processEvents();
        }
        // The keyboard tests trace their numbers from columns of exactly 10 lines, so a layout
        // that failed to settle must stop here.
        ASSERT_EQ(list.ItemsPerColumn(), 10);
        ASSERT_EQ(list.VisibleItems(), 10 * columns);
    }
    // This is -1 after a mouse click, yet the next arrow key still starts from the clicked row: a
    // click on row 4 and then Right gives 14.
    int Anchor() const { return view->keyboardAnchor(); }
};

// The list shows rows 0 to 9 at first, so each move to the next column leaves the visible part and
// has to scroll by whole columns.
TEST(OverviewKeyboard, RightMovesByAColumnAndScrollsToTheColumnBoundary) {
    ThirtyFiles w;
    w.Columns(1);
    w.Click(w.Files(), 4);
    w.Key(w.Files(), Qt::Key_Right);
    EXPECT_EQ(w.Anchor(), 14);
    // 14 lies beyond the one visible column: ((14 - 10) / 10 + 1) * 10.
    EXPECT_EQ(w.Files().TopIndex(), 10);
    w.Key(w.Files(), Qt::Key_Right);
    // One column further is 14 + 10 = 24. That lies past the visible rows 10 to 19, so the top
    // becomes ((24 - 10) / 10 + 1) * 10 = 20.
    EXPECT_EQ(w.Anchor(), 24);
    EXPECT_EQ(w.Files().TopIndex(), 20);
    // Left goes back before the first visible line: (14 / 10) * 10.
    w.Key(w.Files(), Qt::Key_Left);
    EXPECT_EQ(w.Anchor(), 14);
    EXPECT_EQ(w.Files().TopIndex(), 10);
    w.Key(w.Files(), Qt::Key_Home);
    EXPECT_EQ(w.Anchor(), 0);
    EXPECT_EQ(w.Files().TopIndex(), 0);
    // Page Down moves by the visible lines less one, clamped at the end.
    w.Key(w.Files(), Qt::Key_PageDown);
    // Ten lines are visible, so the step is 10 - 1 = 9, from row 0 to row 9.
    EXPECT_EQ(w.Anchor(), 9);
    w.Key(w.Files(), Qt::Key_End);
    w.Key(w.Files(), Qt::Key_Right);
    // End stands on row 29, the last one. Right would lead to 39, which does not exist, so the
    // anchor stays.
    EXPECT_EQ(w.Anchor(), 29);
}

// Rows 0 to 29 are all visible here, so row 14 needs no scrolling. This is the counterpart to the
// single column above, with the same click and the same key.
TEST(OverviewKeyboard, WithThreeVisibleColumnsRightDoesNotScroll) {
    ThirtyFiles w;
    w.Columns(3);
    w.Click(w.Files(), 4);
    w.Key(w.Files(), Qt::Key_Right);
    EXPECT_EQ(w.Anchor(), 14);
    EXPECT_EQ(w.Files().TopIndex(), 0);
}

TEST(OverviewKeyboard, LetterSearchWrapsAndTestsTheStartingEntryLast) {
    ThirtyFiles w;
    w.Columns(3);
    // No starting point: every navigation key goes to the first entry.
    w.Key(w.Files(), Qt::Key_End);
    // Even End lands on row 0, since nothing has been clicked or reached by key yet.
    EXPECT_EQ(w.Anchor(), 0);
    // The capital letter finds a name with a small g, so the search does not mind case.
    w.Key(w.Files(), Qt::Key_G, 'G');
    EXPECT_EQ(w.Anchor(), 19); // g20.c, after the x
    w.Key(w.Files(), Qt::Key_F, 'f');
    EXPECT_EQ(w.Anchor(), 0); // wrapped round to f00.c
    w.Key(w.Files(), Qt::Key_X, 'x');
    const int x = w.Row(w.Files(), "x12.c");
    EXPECT_EQ(w.Anchor(), x);
    // The only x is the starting entry itself: it is tested last and stays.
    w.Key(w.Files(), Qt::Key_X, 'x');
    EXPECT_EQ(w.Anchor(), x);
    // A letter with no match changes nothing.
    w.Key(w.Files(), Qt::Key_Q, 'q');
    // Just one name is selected after all these searches, because each keyboard move gave up the
    // line the one before had selected.
    EXPECT_EQ(w.Selected(w.Files()), (std::vector<std::string>{"x12.c"}));
    // The keyboard leaves a mouse selection as it is and adds to it; what
    // it selected itself it takes back when it moves on.
    w.Click(w.Files(), 2);
    // The click ends the run of keyboard moves. What the keyboard had selected, here x12.c, now
    // counts as settled and is not taken back later.
    EXPECT_EQ(w.Anchor(), -1);
    w.Key(w.Files(), Qt::Key_Home);
    w.Key(w.Files(), Qt::Key_Down);
    // Home selects f00.c, and Down gives it up again for f01.c. f02.c comes from the click, and
    // x12.c was left from before it.
    EXPECT_EQ(w.Selected(w.Files()), (std::vector<std::string>{"f01.c", "f02.c", "x12.c"}));
}

TEST(OverviewKeyboard, ScheduleListMovesByLinesAndFindsFileLinesOnly) {
    SmallDirectory w;
    w.Button(35005).click();
    w.Button(35003).click();
    // One directory line and its four files make five lines; the subdirectory was not scheduled.
    ASSERT_EQ(w.Schedule().Count(), 5);
    w.Key(w.Schedule(), Qt::Key_Home);
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{w.model.Path("src")}));
    w.Key(w.Schedule(), Qt::Key_Down);
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{"alpha.c"}));
    // This list has a single column, so Right has no column to go to and the selection stays.
    w.Key(w.Schedule(), Qt::Key_Right);
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{"alpha.c"}));
    w.Key(w.Schedule(), Qt::Key_G, 'g');
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{"gamma.txt"}));
    // The directory's path begins with "/", never a letter: only files are found.
    w.Key(w.Schedule(), Qt::Key_A, 'a');
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{"alpha.c"}));
    w.Key(w.Schedule(), Qt::Key_End);
    EXPECT_EQ(w.Selected(w.Schedule()), (std::vector<std::string>{"gamma.txt"}));
}

// PreparePopup is called directly for most checks: it chooses the menu, sets the commands and
// fills in the property texts without putting a menu on the screen.
TEST(OverviewPopup, MenusForFilesAndDirectoriesAndNoneBetweenLines) {
    SmallDirectory w;
    w.DoubleClick(w.Files(), w.Row(w.Files(), "beta.c"));
    ZOverListView& files = w.Files();
    // Below the last line of the last column there is no line.
    const QRect last = files.visualRect(files.lines().index(files.Count() - 1));
    // The point lies 8 pixels below the bottom of the last line, inside the viewport but on no
    // entry, so no menu may open.
    QContextMenuEvent between(QContextMenuEvent::Mouse, last.bottomLeft() + QPoint(2, 8),
                              files.viewport()->mapToGlobal(last.bottomLeft() + QPoint(2, 8)));
    QApplication::sendEvent(files.viewport(), &between);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // The return value is the menu's number: 141 for a file and 142 for a directory, whichever
    // list the line is in.
    EXPECT_EQ(w.view->PreparePopup(&files, w.Row(files, "alpha.c")), 141);
    EXPECT_TRUE(w.Command(32858).isEnabled());
    EXPECT_FALSE(w.Command(32863).isEnabled());
    EXPECT_EQ(w.view->propertyTitle().toStdString(), "File " + w.model.Path("src/alpha.c"));
    EXPECT_EQ(w.view->propertyText().toStdString(), ListedFileState(TelltaleStatus::NeverPrinted));
    EXPECT_EQ(w.view->propertyIcon(), 12);

    EXPECT_EQ(w.view->PreparePopup(&files, w.Row(files, "beta.c")), 141);
    // For a scheduled file the two commands change places: what can be scheduled cannot be
    // removed, and the other way round.
    EXPECT_FALSE(w.Command(32858).isEnabled());
    EXPECT_TRUE(w.Command(32863).isEnabled());
    EXPECT_EQ(w.view->propertyIcon(), 17);
    // A scheduled file has a source loaded, so its text comes from there; alpha.c above had to do
    // with the state known from the listing.
    EXPECT_EQ(w.view->propertyText().toStdString(),
              w.model.Scheduled("src", "beta.c")->source->FileState());

    EXPECT_EQ(w.view->PreparePopup(&files, w.Row(files, "sub")), 142);
    // This command needs at least one scheduled file from the directory. It is off for sub and on
    // for src, from which beta.c is scheduled.
    EXPECT_FALSE(w.Command(32862).isEnabled());
    EXPECT_EQ(w.view->propertyText(), "No files from this directory are scheduled for printing");
    EXPECT_EQ(w.view->PreparePopup(&w.Schedule(), 0), 142);
    EXPECT_TRUE(w.Command(32862).isEnabled());
    EXPECT_EQ(w.view->propertyTitle().toStdString(), "Directory " + w.model.Path("src"));
    EXPECT_EQ(w.view->propertyText(), "One file from this directory is scheduled for printing");

    // Remove from the file's menu takes it out without rebuilding the file list.
    w.view->PreparePopup(&files, w.Row(files, "beta.c"));
    // The command acts on the line last given to PreparePopup, so that call has to come before
    // each trigger.
    w.Command(32863).trigger();
    EXPECT_TRUE(w.ScheduledNames().empty());
    EXPECT_EQ(files.lines().Item(w.Row(files, "beta.c")).icon, 12);
    // Display from the menu schedules the file first.
    w.view->PreparePopup(&files, w.Row(files, "gamma.txt"));
    w.Command(32859).trigger();
    EXPECT_EQ(w.ScheduledNames(), (std::vector<std::string>{"gamma.txt"}));
    EXPECT_EQ(w.opened.back(), "gamma.txt");
}

TEST(OverviewPopup, ARightClickOnALineShowsTheMenu) {
    SmallDirectory w;
    ZOverListView& files = w.Files();
    const QPoint at = w.Centre(files, w.Row(files, "sub"));
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, files.viewport()->mapToGlobal(at));
    QApplication::sendEvent(files.viewport(), &click);
    // sendEvent has returned with the menu still open, so the view shows it without waiting for a
    // choice. A menu that waited would hold the test here.
    QMenu* menu = w.view->PopupMenu(142);
    EXPECT_TRUE(menu->isVisible());
    // An open popup takes the mouse and keyboard input, so it is closed before the window goes.
    menu->close();
}

TEST(OverviewWindow, DoubleClicksChangeDirectoryAndToParentGoesBack) {
    SmallDirectory w;
    w.DoubleClick(w.Files(), w.Row(w.Files(), "sub"));
    EXPECT_EQ(w.model.current->Path(), w.model.Path("src/sub"));
    EXPECT_EQ(w.view->description(), "80x63, tab 4 (0 files shown).");
    w.Run(32811);
    EXPECT_EQ(w.model.current->Path(), w.model.Path("src"));
    w.DoubleClick(w.Files(), w.Row(w.Files(), "alpha.c"));
    // This moves away from src, so that the double click on the schedule's directory line has a
    // directory to change.
    w.Run(32811);
    // A double click on the schedule's directory line goes back there.
    w.DoubleClick(w.Schedule(), 0);
    EXPECT_EQ(w.model.current->Path(), w.model.Path("src"));
    w.DoubleClick(w.Schedule(), 1);
    EXPECT_EQ(w.opened, (std::vector<std::string>{"alpha.c", "alpha.c"}));
}

TEST(OverviewWindow, OpenPathSchedulesAFileAndOnlyRaisesForADirectory) {
    OverviewWindow w;
    w.model.Dir("other");
    w.model.Write("other/my file.c", OverviewHarness::CSource(3));
    w.model.Write("other/x.c", OverviewHarness::CSource(3));
    w.Open();
    w.view->OpenPath(w.model.Path("other"));
    // A directory path brings the window forward and nothing more; the current directory stays
    // src.
    EXPECT_EQ(w.raised, 1);
    EXPECT_EQ(w.model.current->Path(), w.model.Path("src"));
    w.view->OpenPath("relative/x.c");
    // A relative path is treated like a directory and opens nothing, though a file named x.c
    // exists in other.
    EXPECT_EQ(w.raised, 2);
    EXPECT_TRUE(w.opened.empty());
    w.view->OpenPath("  " + w.model.Path("other/x.c") + " trailing words");
    // Leading blanks and the words after the name are dropped, and the file's directory becomes
    // the current one.
    EXPECT_EQ(w.model.current->Path(), w.model.Path("other"));
    EXPECT_EQ(w.opened, (std::vector<std::string>{"x.c"}));
    // A name with a blank in it is a name.
    w.view->OpenPath(w.model.Path("other/my file.c"));
    EXPECT_EQ(w.opened, (std::vector<std::string>{"x.c", "my file.c"}));
    // Opening a file does not raise the overview, so the count stays at the two earlier calls.
    EXPECT_EQ(w.raised, 2);
}

TEST(OverviewWindow, HelpHitTestAnswersTheControlUnderThePoint) {
    SmallDirectory w;
    // HelpHitTest takes points in the view's coordinates, so a control's own point has to be
    // mapped first. The answer for a control is 0x10000 plus its number.
    QWidget& refresh = w.Button(35004);
    EXPECT_EQ(w.view->HelpHitTest(refresh.mapTo(w.view.get(), refresh.rect().center())),
              0x10000 + 35004);
    EXPECT_EQ(w.view->HelpHitTest(w.Files().mapTo(w.view.get(), QPoint(3, 3))), 0x10000 + 1023);
    // The bottom right corner belongs to no control, and the answer is then a fixed value for the
    // window.
    EXPECT_EQ(w.view->HelpHitTest(QPoint(w.view->width() - 1, w.view->height() - 1)), 0x20003);
}

TEST(OverviewWindow, LayoutGrowsTheFileListAndMovesTheScheduleListDown) {
    SmallDirectory w;
    // The smallest size is the base, so the 100 by 80 pixels added below are exactly the room the
    // layout has to share out.
    w.view->resize(w.view->minimumSize());
    QApplication::processEvents();
    const QRect files = w.Files().geometry();
    const QRect schedule = w.Schedule().geometry();
    const QRect display = w.Button(35001).geometry();
    w.view->resize(w.view->minimumSize() + QSize(100, 80));
    QApplication::processEvents();
    EXPECT_EQ(w.Files().geometry().size(), files.size() + QSize(100, 80));
    // The schedule list gets wider by 100 but keeps its height, and moves down by the 80 that the
    // file list has gained above it.
    EXPECT_EQ(w.Schedule().geometry(), schedule.translated(0, 80).adjusted(0, 0, 100, 0));
    EXPECT_EQ(w.Button(35001).geometry(), display.translated(0, 80));
}

// The overview as the program opens it, inside the main frame.
struct FramedOverview {
    // The model is declared first and so destroyed last, because the frame is built on its app.
    // The two plain pointers below refer to objects opened within the frame and are not deleted
    // here.
    OverviewHarness model;
    std::unique_ptr<ZMainFrame> frame;
    ZOverFrame* window = nullptr;
    ZOverView* view = nullptr;

    FramedOverview() {
        // Qt needs the application object before the first widget is made, so this comes ahead of
        // the frame.
        test::EnsureApplication();
        model.Write("src/a.txt", "text\n");
        model.Write("src/b.c", OverviewHarness::CSource(3));
        model.Write("src/c.asm", "  mov ax,1\n");
        frame = std::make_unique<ZMainFrame>(*model.app);
        window = ZOverFrame::Open(*frame, *model.app);
        view = window->view();
        frame->show();
        QApplication::processEvents();
    }
    std::vector<std::string> Texts(ZOverListView& list) const {
        std::vector<std::string> texts;
        for (int i = 0; i < list.Count(); ++i)
            texts.push_back(list.lines().Item(i).text.toStdString());
        return texts;
    }
};

TEST(OverviewInFrame, MenusCommandsAndGroupByExtensionResortingBothLists) {
    FramedOverview f;
    EXPECT_EQ(f.window->windowTitle().toStdString(), f.model.Path("src"));
    EXPECT_EQ(f.frame->ActiveChild(), static_cast<ZFrameChild*>(f.view));
    QStringList titles;
    for (QAction* menu : f.frame->menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Options", "&View", "&Window", "&Help"}));

    // Print is the frame's command, enabled by the overview's schedule.
    f.frame->UpdateCommands();
    EXPECT_FALSE(f.frame->Action(57607)->isEnabled());
    // The view's buttons are found by object name, ctl and the command number: this selects all
    // files, and the next click schedules them.
    f.view->findChild<QAbstractButton*>("ctl35005")->click();
    f.view->findChild<QAbstractButton*>("ctl35003")->click();
    // The action keeps its old state until it is updated, so without this call the check would
    // still see it disabled.
    f.frame->UpdateCommands();
    EXPECT_TRUE(f.frame->Action(57607)->isEnabled());
    ASSERT_EQ(f.Texts(*f.view->scheduleList()),
              (std::vector<std::string>{f.model.Path("src"), "a.txt", "b.c", "c.asm"}));

    f.frame->Action(32804)->trigger();
    // Sorting goes by extension, asm before c before txt, which here is just the reverse of the
    // order by name.
    EXPECT_EQ(f.Texts(*f.view->fileList()), (std::vector<std::string>{"c.asm", "b.c", "a.txt"}));
    EXPECT_EQ(f.Texts(*f.view->scheduleList()),
              (std::vector<std::string>{f.model.Path("src"), "c.asm", "b.c", "a.txt"}));
    f.frame->UpdateCommands();
    EXPECT_TRUE(f.frame->Action(32804)->isChecked());
    EXPECT_EQ(f.model.app->GetProfileInt("Options", "GroupByExtension", 0), 1);
}

TEST(OverviewInFrame, DisplayOpensAnEditingWindowWhosePrintRecordsItsFile) {
    FramedOverview f;
    CairoPrinterSource printer;
    // Printing goes to a PDF file in the test's own directory, so no printer is needed and the
    // output can be looked for afterwards.
    const std::string pdf = f.model.Path("edit.pdf");
    printer.SetPdfOutput(pdf);
    f.view->SetPrinterSource(&printer);
    ZOverListView& files = *f.view->fileList();
    const int row = 1; // b.c after a.txt
    ASSERT_EQ(files.lines().Item(row).text, "b.c");
    QTest::mouseDClick(files.viewport(), Qt::LeftButton, {},
                       files.visualRect(files.lines().index(row)).center());
    QApplication::processEvents();
    auto* editing = qobject_cast<ZEditFrame*>(f.frame->mdiArea()->activeSubWindow());
    // The cast gives null if the active window is of another kind, which would mean that the
    // double click opened no editing window.
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(editing->view()->file()->Name(), "b.c");
    f.frame->UpdateCommands();
    ASSERT_TRUE(f.frame->Action(57607)->isEnabled());
    f.frame->Action(57607)->trigger();
    EXPECT_TRUE(std::filesystem::exists(pdf));
    // Printing also writes the telltale next to the printed file; the line's icon below depends on
    // that record.
    EXPECT_TRUE(f.model.Exists("src/marlinde.tta"));
    // The file stays scheduled and its line shows it has nothing to print.
    EXPECT_EQ(f.view->scheduleList()->lines().Item(1).icon, 16);
}

TEST(OverviewInFrame, TheEditingWindowsFileMenuUpdatesAndFallsBackItsFile) {
    FramedOverview f;
    ZOverListView& files = *f.view->fileList();
    ASSERT_EQ(files.lines().Item(1).text, "b.c");
    QTest::mouseDClick(files.viewport(), Qt::LeftButton, {},
                       files.visualRect(files.lines().index(1)).center());
    QApplication::processEvents();
    auto* editing = qobject_cast<ZEditFrame*>(f.frame->mdiArea()->activeSubWindow());
    ASSERT_NE(editing, nullptr);
    QStringList items;
    for (QAction* a : f.frame->menuBar()->actions().front()->menu()->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    // Separators are listed as dashes, so the grouping of the commands is checked along with their
    // order.
    EXPECT_EQ(items, (QStringList{"cmd32839", "-", "cmd57607", "cmd57609", "cmd32853", "-",
                                  "cmd32836", "-", "cmd57602"}));
    QAction& print = *f.frame->Action(57607);
    QAction& update = *f.frame->Action(57609);
    QAction& fallback = *f.frame->Action(32853);
    // Refreshes the command states before reading one, since an action shows what the last update
    // found.
    auto enabled = [&f](QAction& a) {
        f.frame->UpdateCommands();
        return a.isEnabled();
    };
    EXPECT_TRUE(enabled(print));
    EXPECT_TRUE(enabled(update));
    EXPECT_FALSE(enabled(fallback)); // no telltale was written yet

    // While a title is edited the window takes no file command.
    ZEditView& view = *editing->view();
    // The click below needs a title line on the screen, so the first line after the contents is
    // scrolled into view. Its height in the window is its distance from the top line times the
    // line height, plus half a line to hit the middle.
    const std::uint32_t line = view.file()->ContentsLines() + 1;
    view.ScrollTo(line);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      QPoint(view.textRect().left() + view.characterWidth() * 2,
                             view.textRect().top() +
                                 static_cast<int>(line - view.topLine()) * view.lineHeight() +
                                 view.lineHeight() / 2));
    QTest::keyClick(&view, Qt::Key_Insert);
    // Without an edit under way the next two checks would prove nothing, so the test stops if
    // Insert did not start one.
    ASSERT_TRUE(view.editing());
    EXPECT_FALSE(enabled(print));
    EXPECT_FALSE(enabled(update));
    view.CancelTitleEdit();

    // Earlier questions are dropped, so the one counted below is known to come from Update.
    f.model.prompts.Clear();
    ASSERT_TRUE(enabled(update));
    update.trigger();
    ASSERT_EQ(f.model.prompts.questions().size(), 1u);
    EXPECT_EQ(f.model.prompts.questions()[0].messageId, 1021);
    EXPECT_EQ(f.model.prompts.questions()[0].arg1, "b.c");
    EXPECT_TRUE(f.model.Exists("src/marlinde.tta"));
    EXPECT_EQ(f.view->scheduleList()->lines().Item(1).icon, 16);
    // Print is off now, while Update can still be used, as the second trigger below shows.
    EXPECT_FALSE(enabled(print)); // nothing left to print
    // With nothing left to mark Update writes the telltale again, which
    // keeps the previous one for Fallback.
    update.trigger();
    ASSERT_TRUE(enabled(fallback));
    fallback.trigger();
    EXPECT_EQ(f.model.prompts.questions().back().messageId, 1057);
    // Fallback uses up the kept telltale, so the command is off again after one step back.
    EXPECT_FALSE(f.model.Exists("src/autosave.tta"));
    EXPECT_FALSE(enabled(fallback));
    // The editing window stays, over its file still scheduled.
    EXPECT_EQ(f.frame->mdiArea()->activeSubWindow(), editing);
    EXPECT_EQ(f.Texts(*f.view->scheduleList()),
              (std::vector<std::string>{f.model.Path("src"), "b.c"}));
}

TEST(OverviewInFrame, TheButtonsShowTheirPromptsOnTheStatusLine) {
    FramedOverview f;
    for (int id : {35000, 35001, 35002, 35003, 35004, 35005, 32795, 32796, 32797, 32798}) {
        auto* button = f.view->findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(id));
        ASSERT_NE(button, nullptr) << id;
        // An empty prompt would equal an empty status line and let the comparison below pass for
        // nothing.
        EXPECT_FALSE(button->whatsThis().isEmpty()) << id;
        // The enter event is sent directly in place of a mouse movement, which makes the result
        // independent of where the pointer is.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(f.frame->statusBar()->currentMessage(), button->whatsThis()) << id;
    }
    // The last button of the loop is 32798, so its prompt is the one left on the status line.
    EXPECT_EQ(f.frame->statusBar()->currentMessage().toStdString(),
              "List only the files that have pages to print.");
    // The popup menus' items and the option commands have theirs too.
    for (int id : {32858, 32859, 32860, 32861, 32862, 32863})
        EXPECT_FALSE(f.view->Action(id)->statusTip().isEmpty()) << id;
    for (int id : {32804, 32869})
        EXPECT_FALSE(f.frame->Action(id)->statusTip().isEmpty()) << id;
}

TEST(OverviewInFrame, ClosingTheOverviewFrameEndsTheProgramAsExitDoes) {
    FramedOverview f;
    f.view->findChild<QAbstractButton*>("ctl35005")->click();
    f.view->findChild<QAbstractButton*>("ctl35003")->click();
    // Closing the inner window must close the main frame too, even with files still scheduled.
    f.window->close();
    QApplication::processEvents();
    EXPECT_FALSE(f.frame->isVisible());
    // The end of the run released the schedule.
    EXPECT_EQ(f.view->scheduleList()->Count(), 0);
}

TEST(OverviewWindow, ReturningToTheApplicationShowsAFileEditedElsewhere) {
    SmallDirectory w;
    w.DoubleClick(w.Files(), w.Row(w.Files(), "alpha.c"));
    w.DoubleClick(w.Files(), w.Row(w.Files(), "beta.c"));
    // The single page is the state before the edit; the later check for two pages has a meaning
    // only against it.
    ASSERT_EQ(w.Schedule().lines().Item(1).second, "1 (1)");
    // Another program makes alpha.c longer and removes beta.c.
    w.model.Write("src/alpha.c", OverviewHarness::CSource(80), 10);
    std::filesystem::remove(w.model.Path("src/beta.c"));
    // Leaving and coming back are played as a pair, and the lists are brought up to date on the
    // return.
    w.view->OnApplicationActive(false);
    w.view->OnApplicationActive(true);
    EXPECT_EQ(w.Texts(w.Schedule()), (std::vector<std::string>{w.model.Path("src"), "alpha.c"}));
    // The 80 lines no longer fit on one page of 63, so the file was read and paginated again.
    // beta.c is gone from both lists.
    EXPECT_EQ(w.Schedule().lines().Item(1).second, "1-2 (2)");
    EXPECT_EQ(w.Texts(w.Files()),
              (std::vector<std::string>{"sub", "alpha.c", "delta.c", "gamma.txt"}));
    // The mark that asks for a refresh is cleared once it is done, so the next return does not
    // repeat it.
    EXPECT_FALSE(w.view->refreshOnActivation());
}

} // namespace
} // namespace marlinde

namespace marlinde {
namespace {

TEST(OverviewInFrame, OptionsMenuHoldsTheSettingsCommandsWithTheirEnabling) {
    FramedOverview f;
    QMenu* options = nullptr;
    for (QAction* menu : f.frame->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Options"))
            options = menu->menu();
    ASSERT_NE(options, nullptr);
    QStringList names;
    for (QAction* a : options->actions())
        if (!a->isSeparator())
            names << a->objectName();
    // Only the presence of these commands is checked, not their order, so the menu may hold others
    // as well.
    for (const char* id :
         {"cmd32802", "cmd32803", "cmd32857", "cmd32869", "cmd32871", "cmd57605", "cmd57606"})
        EXPECT_TRUE(names.contains(QLatin1String(id))) << id;
    // This action belongs to the view and the others to the frame, so both sides have to update
    // before it is read.
    QAction* colours = f.view->Action(32871);
    f.frame->UpdateCommands();
    f.view->UpdateCommands();
    EXPECT_TRUE(colours->isEnabled());
    f.frame->Action(32869)->trigger(); // Monochrome on: Colors greyed
    // The trigger changes the setting, but the view's action follows only when the view updates
    // its commands.
    f.view->UpdateCommands();
    EXPECT_FALSE(colours->isEnabled());
}

} // namespace
} // namespace marlinde
