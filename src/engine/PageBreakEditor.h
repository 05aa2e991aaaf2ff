#pragma once

#include <cstdint>

namespace marlinde {

// The page-break edits of one file's model, as the edit history replays them.
// Each operation works at the display cursor and records itself in the edit
// history, so Undo and Redo go through exactly the code the user's edits take.
class PageBreakEditor {
public:
    virtual ~PageBreakEditor() = default;

    // Each returns the change of the current display line's index.
    virtual int InsertPageBreak(int kind, const char* title) = 0;
    virtual int UpdatePageBreak(int kind, const char* title) = 0;
    virtual int DeletePageBreak() = 0;
    // Positions the display cursor; gives the line reached.
    virtual std::uint32_t SeekDisplayLine(std::uint32_t line) = 0;
};

} // namespace marlinde
