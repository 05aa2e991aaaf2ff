#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// Fortran sources, fixed and free form. Its own line rules are still to come: until then the base
// line rules.
class FortranScanner : public Scanner {
public:
    FortranScanner(ZSourceFile& owner, ScanState& state);
    std::string markerLeader() const override;
};

} // namespace marlinde
