#include "engine/BasicScanner.h"

#include "app/ExtensionAttributes.h"

#include <algorithm>

namespace marlinde {

BasicScanner::BasicScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    commentCode_.assign(1, '\'');
}

} // namespace marlinde
