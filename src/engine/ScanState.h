#pragma once

#include "engine/LineHash.h"
#include "engine/LineRecord.h"

#include <cstdint>

namespace marlinde {

// The state of the one scan in progress (only one file is scanned at a time):
// the current text line as it will be shown, and the comment and quote states
// carried from text line to text line.
struct ScanState {
    // Room for 256 columns of up to four bytes each, NUL separators, the two
    // terminating NULs and an inset shift.
    static constexpr int kLineBufferSize = 2048;
    // A text line never consumes more source bytes than a record can count.
    static constexpr int kMaxLineBytes = 127;

    // Expanded text: tabs expanded, comment segments separated by single NULs,
    // ended by two NULs.
    char line[kLineBufferSize];
    int length = 0;              // bytes in `line` before the terminating NULs
    int columns = 0;             // characters shown (separators and UTF-8 trail bytes not counted)
    int expandedLength = 1;      // length + 1
    int bytesConsumed = 0;       // source bytes of the text line, line end included
    std::int32_t lineOffset = 0; // file offset of the text line's first byte
    LineKind kind = LineKind::Code;
    int commentState = 0; // 0 outside, 1 comment after column 1, 2 from column 1 or block
    int commentStateAtStart = 0;
    bool quoteState = false;
    bool quoteStateAtStart = false;
    bool continuationFlag = false; // the line being scanned is the rest of a split line
    int scannerState = 0;          // a scanner's own state carried across lines
    LineRecord* lastRecord = nullptr;
    // Since the current chunk began.
    int chunkLines = 0;
    int chunkNonBlankLines = 0;
    int chunkBytes = 0;
    // The line hash's running index, one for the whole application.
    LineHashIndex hashIndex;

    // Everything but the hash index back to the start of a file.
    void Clear() {
        line[0] = line[1] = '\0';
        length = columns = 0;
        expandedLength = 1;
        bytesConsumed = 0;
        lineOffset = 0;
        kind = LineKind::Code;
        commentState = commentStateAtStart = 0;
        quoteState = quoteStateAtStart = false;
        continuationFlag = false;
        scannerState = 0;
        lastRecord = nullptr;
        chunkLines = chunkNonBlankLines = chunkBytes = 0;
    }
};

} // namespace marlinde
