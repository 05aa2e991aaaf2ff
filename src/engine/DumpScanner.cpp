#include "engine/DumpScanner.h"

#include "app/ExtensionAttributes.h"
#include "engine/PaginationContext.h"
#include "engine/ZSourceFile.h"

#include <algorithm>

namespace marlinde {

DumpScanner::DumpScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {}

bool DumpScanner::acceptsBinary() const {
    return true;
}

void DumpScanner::beginScan() {
    bytesLeft_ = owner_.Context().sourceIO.InputSize();
}

void DumpScanner::scanLine(char* text) {
    BeginLine(text);
    state_.line[0] = '.'; // the text is made when the line is shown
    state_.length = 1;
    state_.line[1] = state_.line[2] = '\0';
    state_.expandedLength = 2;
    if (!scanning_) {
        return;
    }
    int bytes = static_cast<int>(std::min<long long>(16, bytesLeft_));
    if (bytes <= 0) {
        return;
    }
    bytesLeft_ -= bytes;
    state_.bytesConsumed = bytes;
    state_.kind = LineKind::Code;
    recordLine(false);
}

bool DumpScanner::canUpdate() const {
    return false;
}
bool DumpScanner::isEditable() const {
    return false;
}
std::string DumpScanner::printName() const {
    return displayName_ + " dump";
}

} // namespace marlinde
