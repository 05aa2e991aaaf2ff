/*
 * Copies each line through as plain text, control bytes included, and classifies a line that was
 * not split only as code or blank.
 */
#include "engine/ListingScanner.h"

namespace marlinde {

ListingScanner::ListingScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    rescanWidth_ = 256;
}

void ListingScanner::scanLine(char* text) {
    BeginLine(text);
    char* p = text;
    Flow flow;
    for (;;) {
        CopyRun(p, commentStops_); // nothing of a language here
        auto c = static_cast<unsigned char>(*p);
        // Form feed, bell and end-of-file bytes are text like any other here.
        if (c == '\f' || c == 7 || c == 26) {
            // At the start of the text the byte is taken even without room, since ending the line
            // there would consume nothing and the scan could not advance.
            if (!Room(p, 1, 1) && p != text) {
                flow = EndBefore(p);
                break;
            }
            PutChar(c);
            ++p;
            continue;
        }
        flow = PlainByte(p);
        if (flow != Flow::Next) {
            break;
        }
    }
    if (flow == Flow::Split) {
        return;
    }
    CloseLine(p);
    state_.kind = NonBlank() ? LineKind::Code : LineKind::Blank;
    StoreLine(false);
}

bool ListingScanner::canUpdate() const {
    return false;
}
std::string ListingScanner::printName() const {
    return displayName_ + " listing";
}

} // namespace marlinde
