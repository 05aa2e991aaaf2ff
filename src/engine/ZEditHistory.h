#pragma once

#include "engine/EditRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory_resource>

namespace marlinde {

class PageBreakEditor;

// Undo and redo of page-break edits. One for the application, serving the
// active editing view; cleared when the view is deactivated (the edits are
// then written into the source). No depth limit: records and title copies
// come from one arena that Clear releases in one step.
class ZEditHistory {
public:
    enum class Mode : std::uint8_t { Idle, Undoing, Redoing };

    // A title starting with this byte is provisional: the title editor is still
    // open. Undo and Redo take such an edit and the one finishing it together.
    static constexpr char kProvisional = 0x7F;
    static constexpr std::uint32_t kNoLine = 0xFFFFFFFF; // as kNoDisplayLine

    ZEditHistory() = default;
    ZEditHistory(const ZEditHistory&) = delete;
    ZEditHistory& operator=(const ZEditHistory&) = delete;

    // Called by each model edit around its change. `kind` 0 means no page break
    // (an insert has none before it, a delete none after it); an empty title
    // is kept as none.
    void BeginRecord(int operation, std::uint32_t line, int kind, const char* title);
    void EndRecord(std::uint32_t line, int kind, const char* title);

    // Take back the newest edit (and the provisional one it finished); with
    // `withoutRedo` it is not kept for Redo and no chaining is done. Gives the
    // display line the edit was applied at, kNoLine when there was none.
    std::uint32_t Undo(PageBreakEditor& model, bool withoutRedo = false);
    // Do the newest undone edit again; gives the display line of its page
    // break, kNoLine when there was none.
    std::uint32_t Redo(PageBreakEditor& model);

    bool CanUndo() const { return undoCount_ != 0; }
    bool CanRedo() const { return redoCount_ != 0; }
    std::size_t UndoCount() const { return undoCount_; }
    std::size_t RedoCount() const { return redoCount_; }
    Mode mode() const { return mode_; }
    // The newest record of each list (for the view's menu texts and tests).
    const EditRecord* NewestUndo() const { return undo_; }
    const EditRecord* NewestRedo() const { return redo_; }

    void Clear();

private:
    const char* CopyTitle(const char* title);
    static bool IsProvisional(const char* title) {
        return title != nullptr && title[0] == kProvisional;
    }

    Mode mode_ = Mode::Idle;
    EditRecord* undo_ = nullptr;
    EditRecord* redo_ = nullptr;
    std::size_t undoCount_ = 0;
    std::size_t redoCount_ = 0;
    EditRecord current_;
    bool recordOpen_ = false;
    std::pmr::monotonic_buffer_resource arena_;
};

} // namespace marlinde
