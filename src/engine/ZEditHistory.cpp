/*
 * Keeps page-break edits as two singly linked stacks, undo and redo, whose records and title
 * copies live in one arena until it is released. An edit is recorded in two halves: BeginRecord
 * stores the state before the change and EndRecord adds the state after it, then pushes the
 * record. Undo and Redo replay records through the model, which calls back into this recording
 * pair, so the mode decides whether such a callback records anything.
 */
#include "engine/ZEditHistory.h"

#include "engine/PageBreak.h"
#include "engine/PageBreakEditor.h"

#include <cstring>
#include <new>

namespace marlinde {

const char* ZEditHistory::CopyTitle(const char* title) {
    if (title == nullptr || title[0] == '\0') {
        return nullptr;
    }
    std::size_t length = std::strlen(title);
    // Records keep this pointer, so the caller's title buffer may change or go away after the
    // call.
    char* copy = static_cast<char*>(arena_.allocate(length + 1, 1));
    std::memcpy(copy, title, length + 1);
    return copy;
}

void ZEditHistory::BeginRecord(int operation, std::uint32_t line, int kind, const char* title) {
    if (mode_ == Mode::Undoing) {
        return; // undoing replays a record; it must not record itself
    }
    if (mode_ == Mode::Idle) {
        // A new edit by the user: what was undone can no longer be redone.
        redo_ = nullptr;
        redoCount_ = 0;
    }
    current_ = EditRecord{};
    current_.operation = static_cast<std::uint8_t>(operation);
    current_.lineBefore = line;
    current_.kindBefore = static_cast<std::uint8_t>(kind);
    current_.titleBefore = kind == kSoftBreak ? nullptr : CopyTitle(title);
    recordOpen_ = true;
}

// Without an open record this does nothing, so a record is pushed only after a BeginRecord that
// was not ignored.
void ZEditHistory::EndRecord(std::uint32_t line, int kind, const char* title) {
    if (mode_ == Mode::Undoing || !recordOpen_) {
        return;
    }
    current_.lineAfter = line;
    current_.kindAfter = static_cast<std::uint8_t>(kind);
    current_.titleAfter = kind == kSoftBreak ? nullptr : CopyTitle(title);
    void* place = arena_.allocate(sizeof(EditRecord), alignof(EditRecord));
    EditRecord* record = new (place) EditRecord(current_);
    record->next = undo_;
    undo_ = record;
    ++undoCount_;
    current_ = EditRecord{};
    recordOpen_ = false;
}

std::uint32_t ZEditHistory::Undo(PageBreakEditor& model, bool withoutRedo) {
    std::uint32_t result = kNoLine;
    bool chain = false;
    do {
        EditRecord* record = undo_;
        if (record == nullptr) {
            break;
        }
        undo_ = record->next;
        --undoCount_;
        current_ = *record;
        // A provisional title before this edit means the edit finished an earlier one, which must
        // go too. Example: an insert titled "\x7F" followed by an update to "Intro" is undone as
        // update, then insert, in one call.
        chain = IsProvisional(record->titleBefore) && !withoutRedo;
        mode_ = Mode::Undoing;
        // The model now stands as the edit left it, so the line after the edit locates the break.
        const std::uint32_t line = record->lineAfter;
        switch (record->operation) {
        case EditRecord::kUpdate:
            if (record->kindBefore == 0) {
                model.DeletePageBreak(line);
            } else {
                model.UpdatePageBreak(line, record->kindBefore, record->titleBefore);
            }
            break;
        case EditRecord::kDelete:
            model.InsertPageBreak(line, record->kindBefore, record->titleBefore);
            break;
        case EditRecord::kInsert:
            model.DeletePageBreak(line);
            break;
        default:
            break;
        }
        result = record->lineBefore;
        if (!withoutRedo) {
            // The same record moves over without copying, and the oldest edit of a chain ends up
            // on top, ready to be redone first.
            record->next = redo_;
            redo_ = record;
            ++redoCount_;
        }
    } while (chain);
    mode_ = Mode::Idle;
    current_ = EditRecord{};
    recordOpen_ = false;
    return result;
}

std::uint32_t ZEditHistory::Redo(PageBreakEditor& model) {
    std::uint32_t result = kNoLine;
    for (;;) {
        EditRecord* record = redo_;
        if (record == nullptr) {
            break;
        }
        redo_ = record->next;
        --redoCount_;
        mode_ = Mode::Redoing;
        const std::uint32_t line = record->lineBefore;
        int kind = record->kindAfter;
        const char* title = record->titleAfter; // stays in the arena
        result = record->lineAfter;
        current_ = EditRecord{};
        recordOpen_ = false;
        // The operation records itself again; redoing keeps the redo list.
        switch (record->operation) {
        case EditRecord::kUpdate:
            model.UpdatePageBreak(line, kind, title);
            break;
        case EditRecord::kDelete:
            model.DeletePageBreak(line);
            break;
        case EditRecord::kInsert:
            model.InsertPageBreak(line, kind, title);
            break;
        default:
            break;
        }
        // A provisional title after the edit means the finishing edit is next on the redo list, so
        // the loop takes it as well.
        if (!IsProvisional(title)) {
            break;
        }
    }
    mode_ = Mode::Idle;
    return result;
}

// Pointers obtained earlier from NewestUndo or NewestRedo, and the titles in those records, are
// invalid after this call.
void ZEditHistory::Clear() {
    mode_ = Mode::Idle;
    undo_ = redo_ = nullptr;
    undoCount_ = redoCount_ = 0;
    current_ = EditRecord{};
    recordOpen_ = false;
    arena_.release();
}

} // namespace marlinde
