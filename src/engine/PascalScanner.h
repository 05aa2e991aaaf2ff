#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// Pascal sources. Its own line rules are still to come: until then the base line rules with Pascal
// markers.
class PascalScanner : public Scanner {
public:
    PascalScanner(ZSourceFile& owner, ScanState& state);
    std::string markerLeader() const override;
    std::string markerTrailer() const override;
    int trailerLength(const char* line, int last) const override;
};

} // namespace marlinde
