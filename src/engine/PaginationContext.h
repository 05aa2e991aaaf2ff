#pragma once

#include "engine/BlockAllocator.h"
#include "engine/ScanState.h"
#include "engine/SourceIO.h"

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
    int softPageBreaks = 0;              // over all scheduled files
    UserPrompts* prompts = nullptr;      // none: questions are answered No
    ZEditHistory* editHistory = nullptr; // none: page-break edits are not recorded
};

} // namespace marlinde
