#include "engine/PrecisScanner.h"

#include "app/ExtensionAttributes.h"

#include <algorithm>

namespace marlinde {

PrecisScanner::PrecisScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    rescanWidth_ = 256;
}

void PrecisScanner::scanLine(char* text) {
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

bool PrecisScanner::canUpdate() const {
    return false;
}
bool PrecisScanner::isEditable() const {
    return false;
}
std::string PrecisScanner::printName() const {
    return displayName_ + " precis";
}

} // namespace marlinde
