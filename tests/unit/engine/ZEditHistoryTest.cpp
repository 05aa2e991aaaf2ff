/*
 * Runs an undo and redo history against a small model that keeps page breaks in a map keyed by
 * display line. Each edit of the model opens a record before it touches the map and closes it
 * afterwards. Undo and redo go the other way: the history calls the model's overloads that take a
 * line, and these set the cursor and run the same recording edits, so replayed edits pass through
 * the history again. The tests then compare the map, the record counts and the line that the
 * history returns.
 */
#include "engine/ZEditHistory.h"
#include "engine/PageBreakEditor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace marlinde;

namespace {

// A model whose page breaks sit on display lines that never move: enough to
// see what the history replays and records.
class FakeModel : public PageBreakEditor {
public:
    explicit FakeModel(ZEditHistory& history) : history_(history) {}

    struct Break {
        int kind;
        std::string title;
        bool operator==(const Break&) const = default;
    };
    std::map<std::uint32_t, Break> breaks;
    std::uint32_t cursor = 0;
    // Replayed edits count too, since the overloads that take a line end in the cursor versions;
    // zero therefore shows that the history never edited the model.
    int calls = 0;

    int InsertPageBreak(int kind, const char* title) {
        ++calls;
        history_.BeginRecord(EditRecord::kInsert, cursor, 0, nullptr);
        breaks[cursor] = {kind, title ? title : ""};
        history_.EndRecord(cursor, kind, title);
        return 0;
    }
    int UpdatePageBreak(int kind, const char* title) {
        ++calls;
        Break& b = breaks.at(cursor);
        // The old title is passed as a pointer into b, and the assignment below overwrites that
        // string, so the history must have its copy before BeginRecord returns.
        history_.BeginRecord(EditRecord::kUpdate, cursor, b.kind, b.title.c_str());
        b = {kind, title ? title : ""};
        history_.EndRecord(cursor, kind, title);
        return 0;
    }
    int DeletePageBreak() {
        ++calls;
        Break& b = breaks.at(cursor);
        history_.BeginRecord(EditRecord::kDelete, cursor, b.kind, b.title.c_str());
        breaks.erase(cursor);
        // Kind 0 with a null title stands for no break, the same state that an insert passes to
        // BeginRecord.
        history_.EndRecord(cursor, 0, nullptr);
        return 0;
    }
    std::uint32_t SeekDisplayLine(std::uint32_t line) { return cursor = line; }
    int InsertPageBreak(std::uint32_t line, int kind, const char* title) override {
        cursor = line;
        return InsertPageBreak(kind, title);
    }
    int UpdatePageBreak(std::uint32_t line, int kind, const char* title) override {
        cursor = line;
        return UpdatePageBreak(kind, title);
    }
    int DeletePageBreak(std::uint32_t line) override {
        cursor = line;
        return DeletePageBreak();
    }

    // The editing window's Insert with the title dialog: a provisional break,
    // then the title given when the dialog closes.
    void InsertTitled(std::uint32_t line, const std::string& title) {
        cursor = line;
        InsertPageBreak(2, "\x7F");
        UpdatePageBreak(2, title.c_str());
    }

private:
    // Held by reference, so the history has to outlive the model; each test declares it first.
    ZEditHistory& history_;
};

} // namespace

TEST(ZEditHistory, TitledInsertIsOneUndoAndOneRedo) {
    ZEditHistory history;
    FakeModel model(history);
    model.InsertTitled(12, "Parser");
    ASSERT_EQ(history.UndoCount(), 2u);

    EXPECT_EQ(history.Undo(model), 12u);
    EXPECT_TRUE(model.breaks.empty());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.RedoCount(), 2u);

    // Moved away from 12 so that the redo can find the line only in its record.
    model.cursor = 0;
    EXPECT_EQ(history.Redo(model), 12u);
    ASSERT_EQ(model.breaks.count(12), 1u);
    EXPECT_EQ(model.breaks[12], (FakeModel::Break{2, "Parser"}));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoCount(), 2u);
    EXPECT_EQ(history.mode(), ZEditHistory::Mode::Idle);

    // The replayed records undo again as one.
    EXPECT_EQ(history.Undo(model), 12u);
    EXPECT_TRUE(model.breaks.empty());
}

TEST(ZEditHistory, EmptyListsChangeNothing) {
    ZEditHistory history;
    FakeModel model(history);
    model.cursor = 7;
    EXPECT_EQ(history.Undo(model), ZEditHistory::kNoLine);
    EXPECT_EQ(history.Undo(model, true), ZEditHistory::kNoLine);
    EXPECT_EQ(history.Redo(model), ZEditHistory::kNoLine);
    EXPECT_EQ(model.calls, 0);
    EXPECT_EQ(model.cursor, 7u);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST(ZEditHistory, NewEditEmptiesRedoButReplayedEditDoesNot) {
    ZEditHistory history;
    FakeModel model(history);
    model.cursor = 3;
    model.InsertPageBreak(1, nullptr);
    model.cursor = 9;
    model.InsertPageBreak(1, nullptr);
    // The undos run newest first, 9 and then 3, so the next redo brings back 3 and leaves 9
    // waiting.
    history.Undo(model);
    history.Undo(model);
    ASSERT_EQ(history.RedoCount(), 2u);

    history.Redo(model); // replayed: the other undone edit stays redoable
    EXPECT_EQ(history.RedoCount(), 1u);
    EXPECT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(model.breaks.count(3), 1u);

    model.cursor = 20;
    model.InsertPageBreak(1, nullptr); // the user's own edit
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoCount(), 2u);
}

TEST(ZEditHistory, MovedBreakTakesTwoUndos) {
    ZEditHistory history;
    FakeModel model(history);
    // Written straight into the map, so it has no record and the delete below is the oldest one.
    model.breaks[5] = {2, "Setup"}; // read from the file
    model.cursor = 5;
    model.DeletePageBreak(); // removed at the origin
    model.cursor = 30;
    model.InsertPageBreak(2, "Setup");

    EXPECT_EQ(history.Undo(model), 30u);
    EXPECT_TRUE(model.breaks.empty());
    EXPECT_EQ(history.Undo(model), 5u);
    ASSERT_EQ(model.breaks.size(), 1u);
    EXPECT_EQ(model.breaks[5], (FakeModel::Break{2, "Setup"}));
    EXPECT_FALSE(history.CanUndo());
}

TEST(ZEditHistory, UndoWithoutRedoNeitherKeepsNorChains) {
    ZEditHistory history;
    FakeModel model(history);
    model.InsertTitled(4, "Io");
    // Cancelling the title dialog takes back only the provisional step.
    EXPECT_EQ(history.Undo(model, true), 4u);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(model.breaks[4], (FakeModel::Break{2, "\x7F"}));
}

TEST(ZEditHistory, UpdateOfANonBreakIsUndoneByDeleting) {
    ZEditHistory history;
    FakeModel model(history);
    history.BeginRecord(EditRecord::kUpdate, 8, 0, nullptr);
    model.breaks[8] = {1, ""};
    history.EndRecord(8, 1, nullptr);
    EXPECT_EQ(history.Undo(model), 8u);
    EXPECT_TRUE(model.breaks.empty());
}

TEST(ZEditHistory, TitlesAreCopiesAndClearEmptiesAll) {
    ZEditHistory history;
    FakeModel model(history);
    std::string title = "Output";
    model.cursor = 2;
    model.InsertPageBreak(2, title.c_str());
    // As long as the old title, so the characters are replaced in the string's own buffer; a
    // history that kept the caller's pointer would now read X's.
    title.assign("XXXXXX");
    ASSERT_NE(history.NewestUndo(), nullptr);
    EXPECT_STREQ(history.NewestUndo()->titleAfter, "Output");
    EXPECT_EQ(history.NewestUndo()->titleBefore, nullptr);

    model.cursor = 2;
    model.UpdatePageBreak(1, ""); // a hard break: empty title kept as none
    EXPECT_EQ(history.NewestUndo()->titleAfter, nullptr);
    EXPECT_STREQ(history.NewestUndo()->titleBefore, "Output");

    // Fills the redo list first, so that the redo checks after Clear have something to prove.
    history.Undo(model);
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.NewestUndo(), nullptr);
    EXPECT_EQ(history.NewestRedo(), nullptr);
    // Still usable after its arena was released.
    model.cursor = 6;
    model.InsertPageBreak(2, "Again");
    EXPECT_STREQ(history.NewestUndo()->titleAfter, "Again");
}
