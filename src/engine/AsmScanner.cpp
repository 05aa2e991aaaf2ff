#include "engine/AsmScanner.h"

namespace marlinde {

AsmScanner::AsmScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    // The text options mean nothing here; a stray byte must not switch them on.
    languageOptions_ = 0;
    // No bold lines: headings are found by the words of their topic's title
    // (set here, not when a scan begins, so a scanner made again for display
    // draws as the scanning one did).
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
