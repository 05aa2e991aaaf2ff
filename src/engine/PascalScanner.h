#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// Pascal sources: comments opened by "(*" or "{" and closed by "*)" or "}"
// (either closer ends either kind), strings in single quotes, and the
// headings of functions, programs and procedures. Markers are "(*" comments.
class PascalScanner : public Scanner {
public:
    PascalScanner(ZSourceFile& owner, ScanState& state);
    void scanLine(char* text) override;
    int validateTitle(const char* text, int length, int& errorPosition) const override;
    std::string markerLeader() const override;
    std::string markerTrailer() const override;
    int trailerLength(const char* line, int last) const override;
    bool usesBlockMarkers() const override;

private:
    ByteSet closerStops_; // inside a comment only its closers matter
};

} // namespace marlinde
