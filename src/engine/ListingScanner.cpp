#include "engine/ListingScanner.h"

#include "app/ExtensionAttributes.h"

#include <algorithm>

namespace marlinde {

ListingScanner::ListingScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    rescanWidth_ = 256;
}

void ListingScanner::scanLine(char* text) {
    BeginLine(text);
    char* p = text;
    Flow flow;
    do {
        flow = PlainByte(p);
    } while (flow == Flow::Next);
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
