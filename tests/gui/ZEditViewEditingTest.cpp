/*
 * Drives the editing window through real key and mouse events and checks what page breaks the file
 * then holds, which message numbers were shown and what the source on disk contains. Nearly all
 * tests follow one path: a line is selected, a title edit opens on it, Return or Escape ends the
 * edit, and the break list is compared with the expected one. Edits stay in memory until the
 * window is left, so the later activation tests look at the disk only after a change of window.
 * Each harness brings its own source and edit history, which is why most table cases build a fresh
 * one, while steps inside a test often build on the ones before.
 */
#include "EditViewHarness.h"

#include "../unit/engine/FaultyFileLayer.h"
#include "engine/PageBreak.h"

#include <QMenuBar>
#include <QPushButton>

#include <cstring>
#include <tuple>

namespace marlinde {
namespace {

using test::EditHarness;

// A page break reduced to what the tests compare. It owns its title as a string, so a list taken
// before an edit stays valid when the file's own breaks change or go.
struct BreakSeen {
    int kind;
    std::string title;
    bool operator==(const BreakSeen&) const = default;
};

// The file's titled and hard page breaks, in order.
std::vector<BreakSeen> Breaks(const ZSourceFile& file) {
    // The walk starts at the entry after the first, so the head of the list is never reported, and
    // the file must have a head entry. Soft breaks are left out, which keeps the expected lists
    // free of breaks that carry neither a title nor a hard page end. A null title becomes an empty
    // string, as a hard break is expected to have.
    std::vector<BreakSeen> breaks;
    for (const PageBreak* b = file.FirstBreak()->next; b != nullptr; b = b->next)
        if (b->kind != kSoftBreak)
            breaks.push_back({b->kind, b->title ? b->title : ""});
    return breaks;
}

// The breaks of the harness's default source, in file order. The line "static int beta" lies
// between the second and the third, so a break inserted before it belongs at index 2 of this list.
const std::vector<BreakSeen> kFixtureBreaks = {
    {kTopicBreak, "Alpha"}, {kHardBreak, ""}, {kGroupTopicBreak, "Group"}};

// Selects the line showing `text` and presses Insert.
void InsertBefore(EditHarness& h, const std::string& text) {
    // Insert acts on the selected line, so the click has to come first. The title edit is left
    // open on return; the caller types the title and ends it with Return or Escape.
    h.Click(h.LineWith(text));
    h.Key(Qt::Key_Insert);
}

// The typed text alone decides the kind. Blanks at both ends are dropped first: nothing left gives
// a hard break, a leading "!" gives a group topic titled with what follows it, and anything else
// gives a topic. So "!  Word" becomes a group topic "Word", and three blanks count as empty.
TEST(ZEditViewEditing, InsertOpensAProvisionalTopicAndOkGivesTheKindByTitle) {
    // Title typed, the page break it makes.
    const std::vector<std::tuple<const char*, int, const char*>> cases = {
        {"Beta part", kTopicBreak, "Beta part"},
        {"", kHardBreak, ""},
        {"   ", kHardBreak, ""},
        {"!  Word", kGroupTopicBreak, "Word"},
        {"  Trailing  ", kTopicBreak, "Trailing"},
    };
    for (const auto& [typed, kind, title] : cases) {
        SCOPED_TRACE(typed);
        EditHarness h;
        const std::uint32_t contents = h.file->ContentsLines();
        const std::uint32_t beta = h.LineWith("static int beta");
        h.Click(beta);
        h.Key(Qt::Key_Insert);
        ZEditView& v = h.view();
        ASSERT_TRUE(v.editing());
        EXPECT_TRUE(h.frame->titleBar()->isVisible());
        EXPECT_EQ(h.titleEdit().text(), "");
        EXPECT_TRUE(h.titleEdit().hasFocus());
        // A provisional topic: a new index line and page-break line showing
        // "<Under Construction>", the new page's first line at the top.
        EXPECT_EQ(h.file->ContentsLines(), contents + 1);
        // The new page's first text line is at the top of the window, so its page-break line is
        // the one just above, scrolled out of sight. The file has to be positioned there before
        // its page title and line within the page are read.
        const std::uint32_t edited = v.topLine() - 1;
        h.file->SeekDisplayLine(edited);
        EXPECT_EQ(h.file->LineWithinPage(), 0u);
        // Until the title is accepted the break holds this single control character as its title;
        // the contents show "<Under Construction>" in its place.
        EXPECT_EQ(h.file->CurrentPageTitle(), "\x7F");
        EXPECT_EQ(h.Text(v.topLine()), "static int beta = 2;");
        bool indexShown = false;
        for (std::uint32_t n = 0; n < h.file->ContentsLines(); ++n)
            indexShown = indexShown || h.Text(n).find("<Under Construction>") == 0;
        EXPECT_TRUE(indexShown);
        // Neither command may act on the breaks while one of them is still provisional.
        EXPECT_FALSE(h.action(command::kAddUpdatePageBreak).isEnabled());
        EXPECT_FALSE(h.action(command::kDeletePageBreak).isEnabled());

        h.TypeTitle(QString::fromUtf8(typed));
        h.Key(Qt::Key_Return);
        EXPECT_FALSE(v.editing());
        EXPECT_FALSE(h.frame->titleBar()->isVisible());
        EXPECT_TRUE(h.Messages().empty());
        std::vector<BreakSeen> expected = kFixtureBreaks;
        // For the first case this gives Alpha, the hard break, "Beta part", Group.
        expected.insert(expected.begin() + 2, {kind, title});
        EXPECT_EQ(Breaks(*h.file), expected);
    }
}

// A refusal must cost the user nothing: the edit stays open, the text stays exactly as typed,
// blanks included, and the caret goes to the place to correct.
TEST(ZEditViewEditing, RefusedTitlesKeepTheBarOpenWithTheCaretOnTheFault) {
    // 60 columns, comment code "/": titles up to 53 characters.
    const std::string longest(53, 'x');
    const std::vector<std::tuple<std::string, int, int, int>> cases = {
        // title, language options, message, caret
        {"!", 0, 1148, 0},
        {"  !   ", 0, 1148, 5}, // after the blanks that follow the "!"
        {longest + "y", 0, 1139, 53},
        {" " + longest + "y", 0, 1139, 54},
        {"a */ b", 1, 1140, 2},
        {"a */ b", 0, 0, 0}, // C++ markers take it
        {longest, 0, 0, 0},
    };
    for (const auto& [title, options, message, caret] : cases) {
        SCOPED_TRACE(title + " options " + std::to_string(options));
        EditHarness h(test::TopicsSource(), 20, static_cast<std::uint8_t>(options));
        InsertBefore(h, "static int beta");
        h.TypeTitle(QString::fromStdString(title));
        h.Key(Qt::Key_Return);
        // Message 0 in the table marks a title that is accepted, so the edit has to be over and
        // nothing shown.
        if (message == 0) {
            EXPECT_TRUE(h.Messages().empty());
            EXPECT_FALSE(h.view().editing());
            continue;
        }
        EXPECT_EQ(h.Messages(), std::vector<int>{message});
        EXPECT_TRUE(h.view().editing());
        EXPECT_TRUE(h.frame->titleBar()->isVisible());
        EXPECT_EQ(h.titleEdit().cursorPosition(), caret);
        EXPECT_TRUE(h.titleEdit().hasFocus());
        EXPECT_EQ(h.titleEdit().text().toStdString(), title);
    }
}

// Cancelling an insertion leaves no trace in the history, neither to undo nor to redo, whereas an
// accepted one is a single step that can be taken back and made again.
TEST(ZEditViewEditing, CancelUndoAndRedoOfATitleEdit) {
    EditHarness h;
    const std::string original = h.Source();
    InsertBefore(h, "static int beta");
    h.TypeTitle(QStringLiteral("Beta"));
    h.Key(Qt::Key_Escape);
    EXPECT_FALSE(h.view().editing());
    EXPECT_EQ(Breaks(*h.file), kFixtureBreaks);
    EXPECT_FALSE(h.action(command::kRedo).isEnabled());
    EXPECT_FALSE(h.action(command::kUndo).isEnabled());
    // Leaving the window is what writes pending markers, so an unchanged source after it shows
    // that the cancelled break left nothing behind.
    h.ActivateOverview();
    EXPECT_EQ(h.Source(), original);

    h.ActivateEditWindow();
    InsertBefore(h, "static int beta");
    h.TypeTitle(QStringLiteral("Beta"));
    QTest::mouseClick(h.frame->findChild<QWidget*>(QStringLiteral("cmd36000")), Qt::LeftButton);
    std::vector<BreakSeen> inserted = kFixtureBreaks;
    inserted.insert(inserted.begin() + 2, {kTopicBreak, "Beta"});
    EXPECT_EQ(Breaks(*h.file), inserted);
    ASSERT_TRUE(h.action(command::kUndo).isEnabled());
    h.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Breaks(*h.file), kFixtureBreaks);
    EXPECT_FALSE(h.action(command::kUndo).isEnabled());
    ASSERT_TRUE(h.action(command::kRedo).isEnabled());
    // Ctrl+A is the key for Redo in this window, not for selecting everything.
    h.Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Breaks(*h.file), inserted);
    EXPECT_FALSE(h.action(command::kRedo).isEnabled());

    // While a title is edited Ctrl+Z undoes typing in its box, not an edit.
    InsertBefore(h, "int main");
    // The text goes in as single key strokes, which gives the title box an undo step of its own.
    // One Ctrl+Z then takes out all of "Mai" while the inserted "Beta" break stays.
    QTest::keyClicks(&h.titleEdit(), QStringLiteral("Mai"));
    h.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(h.view().editing());
    EXPECT_EQ(h.titleEdit().text(), "");
    h.Key(Qt::Key_Escape);
    EXPECT_EQ(Breaks(*h.file), inserted);
}

// A press on a page-break line starts the drag, the move shows whether a drop is allowed, and the
// release on another line opens the title edit there. The move is final only when that edit is
// accepted.
TEST(ZEditViewEditing, DraggingAPageBreakMovesItAndCancelPutsItBack) {
    EditHarness h;
    ZEditView& v = h.view();
    const std::uint32_t alpha =
        h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kTopicBreak);
    // Released over the line it started from: nothing moves, it stays selected.
    h.Click(alpha);
    EXPECT_EQ(v.selectedLine(), alpha);
    EXPECT_FALSE(v.editing());
    EXPECT_TRUE(h.action(command::kDeletePageBreak).isEnabled());

    // Dragged two lines down, over "{" , the title edit opens with its title.
    const std::uint32_t target = alpha + 2;
    ASSERT_EQ(h.Text(target), "{");
    // Line alpha + 1 is the function heading and alpha + 2 its opening brace, so the drop puts the
    // break between the two.
    QTest::mousePress(h.viewport(), Qt::LeftButton, Qt::NoModifier, h.PointOf(alpha));
    EXPECT_TRUE(v.dragging());
    QTest::mouseMove(h.viewport(), h.PointOf(target));
    EXPECT_EQ(h.viewport()->cursor().shape(), Qt::BitmapCursor); // may drop here
    QTest::mouseRelease(h.viewport(), Qt::LeftButton, Qt::NoModifier, h.PointOf(target));
    ASSERT_TRUE(v.editing());
    EXPECT_EQ(h.titleEdit().text(), "Alpha");
    h.Key(Qt::Key_Return);
    EXPECT_EQ(Breaks(*h.file), kFixtureBreaks);
    // The move changed the display lines, so the old number no longer names the break and it is
    // looked up again. The list of breaks looks the same as before because Alpha still precedes
    // the hard break; only the line below it tells that it moved.
    const std::uint32_t moved =
        h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kTopicBreak);
    EXPECT_EQ(h.Text(moved + 1), "{");

    // Moved again and cancelled: back where it was; Redo takes it away again.
    const std::uint32_t there = h.LineWith("return 1;");
    QTest::mousePress(h.viewport(), Qt::LeftButton, Qt::NoModifier, h.PointOf(moved));
    QTest::mouseMove(h.viewport(), h.PointOf(there));
    QTest::mouseRelease(h.viewport(), Qt::LeftButton, Qt::NoModifier, h.PointOf(there));
    ASSERT_TRUE(v.editing());
    h.Key(Qt::Key_Escape);
    EXPECT_EQ(Breaks(*h.file), kFixtureBreaks);
    EXPECT_EQ(h.Text(h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kTopicBreak) + 1),
              "{");
    // Unlike a cancelled insertion, a cancelled drag leaves something to redo. What comes back is
    // only the removal from the old place, so Alpha is missing from the list afterwards and does
    // not appear at the drop line.
    ASSERT_TRUE(h.action(command::kRedo).isEnabled());
    h.Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Breaks(*h.file),
              (std::vector<BreakSeen>{{kHardBreak, ""}, {kGroupTopicBreak, "Group"}}));
}

TEST(ZEditViewEditing, DeletingTheOnlyBreakOfATopicShrinksTheContents) {
    EditHarness h;
    ZEditView& v = h.view();
    const std::uint32_t contents = h.file->ContentsLines();
    const std::uint32_t alpha = h.Find(PageModel::kPageBreakLine, contents, kTopicBreak);
    h.Click(alpha);
    h.Key(Qt::Key_Delete);
    EXPECT_EQ(Breaks(*h.file),
              (std::vector<BreakSeen>{{kHardBreak, ""}, {kGroupTopicBreak, "Group"}}));
    // With its only break gone the topic loses its place in the contents, which moves all the
    // lines below up. Line numbers found before the deletion are therefore stale, and the lookups
    // below ask for the contents length again.
    EXPECT_LT(h.file->ContentsLines(), contents);
    EXPECT_EQ(v.topLine(), 0u); // the shift never takes it below 0
    EXPECT_FALSE(h.action(command::kDeletePageBreak).isEnabled());

    // A text line is not deletable; the hard break is.
    h.Click(h.LineWith("static int beta"));
    EXPECT_FALSE(h.action(command::kDeletePageBreak).isEnabled());
    h.Click(h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kHardBreak));
    h.Key(Qt::Key_Delete);
    EXPECT_EQ(Breaks(*h.file), (std::vector<BreakSeen>{{kGroupTopicBreak, "Group"}}));
    // Scrolled down, the top line follows the lines that went.
    h.Key(Qt::Key_PageDown);
    const std::uint32_t top = v.topLine();
    const std::string shown = h.Text(top);
    h.Click(h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kGroupTopicBreak));
    h.Key(Qt::Key_Home, Qt::ControlModifier);
    h.Key(Qt::Key_PageDown);
    EXPECT_EQ(v.topLine(), top);
}

// The three steps share one harness and their order matters: the first inserts a break, the second
// undoes that insertion, the third deletes the hard break. Each starts by making the range manual
// again, since the step before has switched it to automatic.
TEST(ZEditViewEditing, AnyEditSwitchesAManualPageRangeBackToAuto) {
    EditHarness h;
    ZPageRangeBar& bar = *h.frame->pageRangeBar();
    for (int step = 0; step < 3; ++step) {
        bar.modeButton()->click();
        // Committing the empty box counts as a manual choice of no pages, which is the state an
        // edit has to end.
        QTest::keyClick(bar.editBox(), Qt::Key_Return); // no pages, committed
        ASSERT_FALSE(bar.IsAuto());
        if (step == 0) {
            InsertBefore(h, "static int beta");
            EXPECT_FALSE(bar.isEnabled()); // while the title is edited
            h.Key(Qt::Key_Return);
        } else if (step == 1) {
            h.Key(Qt::Key_Z, Qt::ControlModifier);
        } else {
            h.Click(h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kHardBreak));
            ASSERT_TRUE(h.action(command::kDeletePageBreak).isEnabled());
            h.Key(Qt::Key_Delete);
        }
        EXPECT_TRUE(bar.IsAuto()) << "step " << step;
        EXPECT_TRUE(bar.isEnabled());
    }
}

// The source starts without any titled break and so without contents; the option value 1 selects C
// markers, which cannot stand inside a block comment. The break "Bee" inserted midway creates the
// contents that the last part clicks on.
TEST(ZEditViewEditing, ClicksAndDoubleClicksWhereNoBreakMayGo) {
    EditHarness h("int a;\n/* open\n   comment */\nint b;\n", 20, 1);
    ZEditView& v = h.view();
    // Beyond the end of the file.
    h.Click(v.lastLine() + 2);
    EXPECT_EQ(h.Messages(), std::vector<int>{1059});
    // Inside a block comment with C markers.
    h.prompts.Clear();
    h.Click(h.LineWith("comment */"));
    EXPECT_EQ(h.Messages(), std::vector<int>{1060});
    EXPECT_EQ(v.selectedLine(), ZEditView::kNone);
    h.prompts.Clear();
    h.DoubleClick(h.LineWith("comment */"));
    EXPECT_FALSE(v.editing());
    // A double click on a text line inserts there.
    h.prompts.Clear();
    h.DoubleClick(h.LineWith("int b;"));
    EXPECT_TRUE(h.Messages().empty());
    EXPECT_TRUE(v.editing());
    h.TypeTitle(QStringLiteral("Bee"));
    h.Key(Qt::Key_Return);

    // Now there are contents: a click there does nothing, a double click on
    // the heading says why, one on an index line goes to its page.
    h.Key(Qt::Key_Home, Qt::ControlModifier);
    h.prompts.Clear();
    const std::uint32_t heading = h.Find(PageModel::kHeading);
    h.Click(heading);
    EXPECT_TRUE(h.Messages().empty());
    h.DoubleClick(heading);
    EXPECT_EQ(h.Messages(), std::vector<int>{1058});
    h.DoubleClick(h.Find(PageModel::kIndexLine));
    h.file->SeekDisplayLine(v.topLine());
    EXPECT_EQ(h.file->LineWithinPage(), 0u);
    EXPECT_EQ(h.file->CurrentPageTitle(), "Bee");
}

TEST(ZEditViewEditing, FilesThatCannotBeUpdatedSayWhyOnAClick) {
    EditHarness h;
    h.file->SetDirectoryWritable(false);
    h.Click(h.LineWith("static int beta"));
    h.DoubleClick(h.LineWith("int main"));
    // The click reports once and the double click twice, since it begins with a click of its own.
    EXPECT_EQ(h.Messages(), (std::vector<int>{1061, 1061, 1061}));
    EXPECT_EQ(h.view().selectedLine(), ZEditView::kNone);
    EXPECT_FALSE(h.view().editing());
}

// With function pickup a click takes the identifier alone, adds "()" when a parenthesis follows
// even after a blank, and joins names with a comma. Without it the click takes everything up to
// the next blank, so the semicolon of "count;" comes along, and words are joined by a blank.
TEST(ZEditViewEditing, ClickedWordsGoIntoTheTitleAndTheNextDoubleClickIsSwallowed) {
    const std::string source = "int a;\nstatic int parse_line (char *p);\nint b = count;\n";
    for (bool pickup : {true, false}) {
        SCOPED_TRACE(pickup ? "functionPickup" : "words");
        EditHarness h(source, 20, 0, {}, "w.c", 60, pickup);
        InsertBefore(h, "int b");
        ZEditView& v = h.view();
        ASSERT_TRUE(v.editing());
        // The edit has put "int b" at the top, with the new page-break line above it and the
        // "parse_line" line above that. Two lines up bring that line back into the window without
        // ending the edit.
        h.Key(Qt::Key_Up);
        h.Key(Qt::Key_Up);
        const std::uint32_t parse = h.LineWith("parse_line");
        // A click inside "parse_line", completed to a double click: the
        // double click does nothing more.
        h.DoubleClick(parse, 14);
        EXPECT_TRUE(v.editing());
        h.Click(h.LineWith("count"), 10);
        if (pickup)
            EXPECT_EQ(h.titleEdit().text(), "parse_line(), count");
        else
            EXPECT_EQ(h.titleEdit().text(), "parse_line count;");
        h.Key(Qt::Key_Return);
        EXPECT_FALSE(v.editing());
    }
}

// The separator depends on the text on both sides of the caret. None follows an empty text or the
// leading "!" of a group; two blanks follow the end of a sentence; a comma gets one. A blank
// already after the caret is used, so "| Tail" does not end up with two.
TEST(ZEditViewEditing, TitleBarInsertsWordsWithTheSeparatorsAround) {
    test::EnsureApplication();
    ZTitleBar bar;
    // Text with the caret at '|', word, identifier mode, result.
    const std::vector<std::tuple<const char*, const char*, bool, const char*>> cases = {
        {"|", "Open", false, "Open"},
        {"!|", "Group", false, "!Group"},
        {"A!|", "B", false, "A!  B"},
        {"One.|", "Two", false, "One.  Two"},
        {"One,|", "Two", false, "One, Two"},
        {"One:|", "Two", true, "One:Two"},
        {"One:|", "Two", false, "One: Two"},
        {"Read|", "Write", false, "Read Write"},
        {"Read|", "Write()", true, "Read, Write()"},
        {"|Tail", "Head", false, "Head Tail"},
        {"|Tail", "Head", true, "Head, Tail"},
        {"| Tail", "Head", true, "Head, Tail"},
        {"|&more", "Head", false, "Head &more"},
    };
    for (const auto& [text, word, identifiers, expected] : cases) {
        SCOPED_TRACE(text);
        const QString t = QString::fromUtf8(text);
        // The position of the bar in the case text is the caret position once the bar is taken
        // out: "A!|" gives "A!" with the caret at 2. The text is set before the caret, as setting
        // it moves the caret to the end.
        const int caret = static_cast<int>(t.indexOf(u'|'));
        bar.editBox()->setText(QString(t).remove(u'|'));
        bar.editBox()->setCursorPosition(caret);
        bar.InsertWord(QString::fromUtf8(word), identifiers);
        EXPECT_EQ(bar.editBox()->text().toStdString(), expected);
    }
}

TEST(ZEditViewActivation, LeavingTheWindowWritesTheMarkersIntoTheSource) {
    // Activating another window, closing the window and To Parent Directory.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        EditHarness h;
        const std::string original = h.Source();
        InsertBefore(h, "static int beta");
        h.TypeTitle(QStringLiteral("Beta"));
        h.Key(Qt::Key_Return);
        // Accepting the title changes only the file in memory; the source on disk waits until the
        // window is left.
        EXPECT_EQ(h.Source(), original);
        if (way == 0) {
            h.ActivateOverview();
        } else if (way == 1) {
            h.frame->close();
        } else {
            h.action(command::kToParentDirectory).trigger();
            EXPECT_EQ(h.area().activeSubWindow(), h.overview);
        }
        const std::size_t at = original.find("static int beta");
        // Marker lines end in CR LF, as the system writes them.
        EXPECT_EQ(h.Source(), original.substr(0, at) + "//* Beta */\r\n" + original.substr(at));
        // Once the window has been left the edit can no longer be undone.
        EXPECT_FALSE(h.app->editHistory().CanUndo());
        // A closed window is deleted later, by an event. No event loop runs here, so the event is
        // delivered by hand. Only way 0 leaves the window alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(h.frame.isNull(), way != 0);
        EXPECT_TRUE(h.Messages().empty());
    }
}

// The save fails for lack of disk space. The source must then be as it was and the markers still
// pending, so that leaving the window again writes them.
TEST(ZEditViewActivation, AFailedSaveSaysSoAndKeepsTheMarkersForTheNextOne) {
    EditHarness h;
    const std::string original = h.Source();
    InsertBefore(h, "static int beta");
    h.TypeTitle(QStringLiteral("Beta"));
    h.Key(Qt::Key_Return);
    test::FaultyFileLayer faulty;
    faulty.failAt = 0;
    faulty.failErrno = ENOSPC;
    h.app->pagination().sourceIO.SetFileLayer(&faulty);
    h.ActivateOverview();
    // The faulty layer is a local object, so it is taken out again before it goes; the second save
    // also needs the working one.
    h.app->pagination().sourceIO.SetFileLayer(nullptr);
    EXPECT_EQ(h.Messages(), std::vector<int>{1040});
    EXPECT_EQ(h.Source(), original);
    EXPECT_TRUE(h.file->HasPendingEdits());
    // Saving happens on leaving, so the window has to become active once more before it can be
    // left.
    h.ActivateEditWindow();
    h.ActivateOverview();
    EXPECT_NE(h.Source().find("//* Beta */\r\nstatic int beta"), std::string::npos);
    EXPECT_FALSE(h.file->HasPendingEdits());
}

// When the file on disk has changed since it was read, the pending break "Mine" is given up and
// the other program's text is kept and read in. The user is told by message 1043.
TEST(ZEditViewActivation, AnotherProgramsChangeIsNeverOverwritten) {
    EditHarness h;
    InsertBefore(h, "static int beta");
    h.TypeTitle(QStringLiteral("Mine"));
    h.Key(Qt::Key_Return);
    const std::string theirs = "int theirs;\n//* Theirs */\nint more;\n";
    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk before the window is left.
    std::ofstream(h.file->Path(), std::ios::binary | std::ios::trunc) << theirs;
    h.ActivateOverview();
    EXPECT_EQ(h.Source(), theirs);
    EXPECT_EQ(h.Messages(), std::vector<int>{1043});
    // The window shows what is on disk now.
    EXPECT_EQ(Breaks(*h.file), (std::vector<BreakSeen>{{kTopicBreak, "Theirs"}}));
    EXPECT_EQ(h.view().lastLine(), h.file->LastDisplayLine());
    h.ActivateEditWindow();
    EXPECT_EQ(h.Text(h.LineWith("int more")), "int more;");
}

TEST(ZEditViewActivation, DisplayingAgainActivatesTheWindowAndAGoneFileClosesIt) {
    EditHarness h;
    ZEditFrame* first = h.frame;
    h.ActivateOverview();
    // The result is 0 on success and otherwise a message number. A file that already has a window
    // gets that one activated and scrolled to the requested line, not a second one.
    EXPECT_EQ(OpenFileDisplay(*h.app, *h.file, 5, &h.host()), 0);
    EXPECT_EQ(EditFrameOf(*h.file), first);
    EXPECT_EQ(h.area().activeSubWindow(), first);
    EXPECT_EQ(h.view().topLine(), 5u);
    EXPECT_NE(h.host().description.find(", tab "), std::string::npos);
    // The main frame shows the window's page field and its menus.
    h.mainFrame->UpdateCommands();
    QStringList menus;
    for (QAction* m : h.mainFrame->menuBar()->actions())
        menus << m->text();
    EXPECT_EQ(menus.join(u' '), "&File &Edit &View &Window &Help");

    ZEditView* view = &h.view();
    // The window outlives its file for a moment: the view drops its pointer and turns busy at
    // once, but is deleted only when the posted event is delivered. Anything that reaches the view
    // in between must cope with a null file.
    h.file.reset(); // the schedule lets the file go
    EXPECT_TRUE(view->busy());
    EXPECT_EQ(view->file(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(h.frame.isNull());
}

TEST(ZEditViewActivation, AFileThatCannotBeReadOpensNoWindow) {
    EditHarness h;
    test::TempDir other;
    // The file object names a path in an empty directory, so reading it fails. The message number
    // is returned to the caller, and no editing window may be left attached to the file.
    ZSourceFile missing(h.app->pagination(), other.path(), "gone.c", test::MakeAttributes(2));
    EXPECT_EQ(OpenFileDisplay(*h.app, missing, 0, &h.host()), 1029);
    EXPECT_EQ(EditFrameOf(missing), nullptr);
}

} // namespace
} // namespace marlinde
