#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// A hexadecimal dump of any file. The dump layout is still to come: until then one line per 16
// bytes.
class DumpScanner : public Scanner {
public:
    DumpScanner(ZSourceFile& owner, ScanState& state);
    bool acceptsBinary() const override;
    void beginScan() override;
    void scanLine(char* text) override;
    bool canUpdate() const override;
    bool isEditable() const override;
    std::string printName() const override;

private:
    long long bytesLeft_ = 0;
};

} // namespace marlinde
