#pragma once

#include "engine/BlockAllocator.h"
#include "engine/ScanState.h"
#include "engine/SourceIO.h"

#include <atomic>

namespace marlinde {

class UserPrompts;
class ZEditHistory;

// The single instances that pagination shares across files: the file reader,
// the scan state and the block allocator, with the application's count of
// soft page breaks and the prompt interface for the binary-file question.
// The application object holds one; a test makes its own.
struct PaginationContext {
    SourceIO sourceIO;
    ScanState scanState;
    BlockAllocator blocks;
    // Over all scheduled files; a file paginated on a worker may go (and
    // take its count away) on another thread while the worker goes on.
    std::atomic<int> softPageBreaks = 0;
    UserPrompts* prompts = nullptr;      // none: questions are answered No
    ZEditHistory* editHistory = nullptr; // none: page-break edits are not recorded
    bool busy = false;                   // a scan or a print holds the reader and the scan state
};

// Holds the reader and the scan state for one scan, or for the print of one
// file's pages. A scope opened while another is held does not enter: the
// call that opened it is re-entrant (from inside the scan, or a window
// repainting while the print's progress runs the event loop) and meets the
// instances as busy.
class PaginationBusy {
public:
    explicit PaginationBusy(PaginationContext& context)
        : context_(context), entered_(!context.busy) {
        context_.busy = true;
    }
    ~PaginationBusy() {
        if (entered_)
            context_.busy = false;
    }
    PaginationBusy(const PaginationBusy&) = delete;
    PaginationBusy& operator=(const PaginationBusy&) = delete;

    bool entered() const { return entered_; }

private:
    PaginationContext& context_;
    bool entered_;
};

} // namespace marlinde
