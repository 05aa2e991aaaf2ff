#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// Basic sources: comments from a single quote or the keyword REM to the end
// of the line, strings in double quotes, FUNCTION and SUB headings.
class BasicScanner : public Scanner {
public:
    BasicScanner(ZSourceFile& owner, ScanState& state);
    void scanLine(char* text) override;
};

} // namespace marlinde
