#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// A plain listing of any file: its text without comment, string or marker
// recognition, so nothing in it is ever taken for a page break. The precis
// shares these line rules.
class ListingScanner : public Scanner {
public:
    ListingScanner(ZSourceFile& owner, ScanState& state);
    void scanLine(char* text) override;
    bool canUpdate() const override;
    std::string printName() const override;
};

} // namespace marlinde
