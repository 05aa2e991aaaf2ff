#pragma once

#include <cstdint>

namespace marlinde {

struct PageBreak;

// One laid-out page. Pages form a list in page order; their display lines are
// never stored but recomputed from these counts and the line records.
struct Page {
    enum Flags : uint8_t { kManual = 1, kNeedsPrinting = 2 };

    Page* next = nullptr;
    Page* previous = nullptr;
    int32_t number = 0;               // PageNumber key
    uint32_t signature = 0;           // PageSignature of the page's content
    const PageBreak* topic = nullptr; // the titled break governing the page
    uint32_t lines = 0;               // display lines after the page-break line
    // Source lines the page covers. Wider than a display count on purpose: a page
    // may span a long run of hidden blank lines.
    uint32_t sourceLines = 0;
    uint8_t flags = 0;
    uint16_t firstIndexNumber = 0;
    uint32_t contentsLines = 0; // display lines given to the table of contents
    const PageBreak* firstIndexNode = nullptr;
    const PageBreak* pageBreak = nullptr; // the break starting the page; none when soft
    uint32_t firstRecord = 0;             // index of the page's first line record
    int32_t firstOffset = -1;             // file offset of that record; -1 until set

    bool manual() const { return flags & kManual; }
    bool needsPrinting() const { return flags & kNeedsPrinting; }
    void setFlag(uint8_t flag, bool on) {
        flags = static_cast<uint8_t>(on ? flags | flag : flags & ~flag);
    }
};

} // namespace marlinde
