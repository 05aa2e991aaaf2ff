#include "engine/AsmScanner.h"

namespace marlinde {

AsmScanner::AsmScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    // The text options mean nothing here; a stray byte must not switch them on.
    languageOptions_ = 0;
}

void AsmScanner::beginScan() {
    boldLength_ = -1;
}

LineKind AsmScanner::displayKind(LineKind kind, const char*& text, const TitleContext& context) {
    return TitleWordHighlight(kind, text, context);
}

bool AsmScanner::canUpdate() const {
    // An unexpected formatKind may bring no comment code: then no marker can be written.
    return !commentCode_.empty() && Scanner::canUpdate();
}

} // namespace marlinde
