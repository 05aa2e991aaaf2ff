#pragma once

#include <cstdint>

namespace marlinde {

class ZSourceFile;

enum PageBreakKind : std::uint8_t {
    kSoftBreak = 0,
    kHardBreak = 1,
    kTopicBreak = 2,
    kGroupTopicBreak = 3,
};

// One page break of a file, in a list in file order. Nodes and their titles
// live in the file's node pool, so the node is plain data and is never
// destroyed on its own.
struct PageBreak {
    static constexpr std::uint8_t kMustWrite = 1; // flags bit 0: new or changed

    PageBreak* next;
    PageBreak* previous;
    // bytes 0-1 LineHash of the title (0, 0 without one); byte 2: 7 with a
    // title, 3 without; byte 3: low byte of the marker's length.
    std::uint8_t signature[4];
    // File offset of the marker line's first byte; -1 for the file's first
    // node; for a break not yet in the file, the offset of the line it precedes.
    std::int32_t offset;
    std::uint8_t kind;   // PageBreakKind
    std::uint8_t flags;  // kMustWrite
    std::uint8_t length; // bytes of the marker line, line end included; 0 if not in the file
    std::uint8_t titleLength;
    ZSourceFile* owner;
    char* title; // NUL-terminated in the node pool, or nullptr

    bool HasTitle() const { return title != nullptr && titleLength > 0; }
};

} // namespace marlinde
