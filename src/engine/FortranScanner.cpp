#include "engine/FortranScanner.h"

#include "app/ExtensionAttributes.h"

#include <algorithm>

namespace marlinde {

FortranScanner::FortranScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    commentCode_.assign(1, 'C');
}

std::string FortranScanner::markerLeader() const {
    return "C**";
}

} // namespace marlinde
