#pragma once

#include "engine/Scanner.h"

#include <cstdint>

namespace marlinde {

// Fortran sources. The fixed form (comment lines from "C", "c" or "*" in
// column 1, a continuation mark in column 6) holds until a line starting with
// "$FREEFORM"; the lines after it are in the free form, where only "!" (and,
// with quoteComments, a double quote in column 1) starts a comment. With the
// freeForm option (the extensions of free-form Fortran) the whole file is in
// the free form. Character strings ('...', "...") open no comment. Headings
// of functions, programs and subroutines are highlighted.
class FortranScanner : public Scanner {
public:
    static constexpr std::int32_t kNoFreeForm = 999999999;

    FortranScanner(ZSourceFile& owner, ScanState& state);
    void scanLine(char* text) override;
    std::string markerLeader() const override;
    bool HoldsFileState() const override { return true; } // where the free form starts

    // File offset of the free-form directive line, kNoFreeForm while none,
    // -1 when the whole file is in the free form.
    std::int32_t FreeFormOffset() const { return freeFormOffset_; }

private:
    bool FreeFormAt(std::int32_t offset) const;

    std::int32_t freeFormOffset_ = kNoFreeForm;
};

} // namespace marlinde
