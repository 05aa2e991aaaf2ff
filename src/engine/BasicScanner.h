#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// Basic sources. Its own line rules are still to come: until then the base line rules with the
// comment code "'".
class BasicScanner : public Scanner {
public:
    BasicScanner(ZSourceFile& owner, ScanState& state);
};

} // namespace marlinde
