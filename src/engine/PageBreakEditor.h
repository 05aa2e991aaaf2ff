#pragma once

#include <cstdint>

namespace marlinde {

// The page-break edits of one file's model, as the edit history replays them.
// Each operation is given its display line, leaves the display cursor on the
// line of the change and records itself in the edit history, so Undo and Redo
// go through exactly the code the user's edits take.
class PageBreakEditor {
public:
    virtual ~PageBreakEditor() = default;

    // Each returns the change of the edited display line's index.
    virtual int InsertPageBreak(std::uint32_t line, int kind, const char* title) = 0;
    // The break of the page holding `line`.
    virtual int UpdatePageBreak(std::uint32_t line, int kind, const char* title) = 0;
    virtual int DeletePageBreak(std::uint32_t line) = 0;
};

} // namespace marlinde
