#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// Text files: batch jobs, make files and the like, each extension with its own
// comment code and bold code (the base line rules).
class TextScanner : public Scanner {
public:
    TextScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {}

    bool keepsInitialBlanks() const override;
    bool suppressesHeader() const override;
    LineKind displayKind(LineKind kind, const char*& text, const TitleContext& context) override;
    bool canUpdate() const override;
};

} // namespace marlinde
