#pragma once

#include "engine/Scanner.h"

#include <cstdint>

namespace marlinde {

// A hexadecimal dump of any file, binary or not, in blocks of 52 lines that
// cover 768 bytes: a heading, then three groups of 16 data lines of 16 bytes,
// each group after a blank line. Every block but the first starts a page.
class DumpScanner : public Scanner {
public:
    static constexpr int kBlockLines = 52;

    DumpScanner(ZSourceFile& owner, ScanState& state);
    bool acceptsBinary() const override;
    void beginScan() override;
    void scanLine(char* text) override;
    bool canUpdate() const override;
    bool isEditable() const override;
    std::string printName() const override;

private:
    void SetText(const char* text, int length);

    int blockLine_ = 0;
    std::int64_t bytesLeft_ = 0;
};

} // namespace marlinde
