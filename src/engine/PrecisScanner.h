#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// The printable strings of a file. The precis text is still to come: until then the file itself is
// listed.
class PrecisScanner : public Scanner {
public:
    PrecisScanner(ZSourceFile& owner, ScanState& state);
    void scanLine(char* text) override;
    bool canUpdate() const override;
    bool isEditable() const override;
    std::string printName() const override;
};

} // namespace marlinde
