#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// Assembler files (comment code ";"), and the scanner of any formatKind that
// names no other: the base line rules without bold lines, with headings
// highlighted by the words of their topic's title.
class AsmScanner : public Scanner {
public:
    AsmScanner(ZSourceFile& owner, ScanState& state);

    LineKind displayKind(LineKind kind, const char*& text, const TitleContext& context) override;
    bool canUpdate() const override;
};

} // namespace marlinde
