#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// Pascal sources: block comments "{ }" and "(* *)", each ended only by its
// own closer, "//" comments to the end of the line, strings in single
// quotes, and the headings of functions, programs and procedures. Markers
// are "(*" comments.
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
    // Inside a block comment only its own closer matters.
    ByteSet braceStops_;
    ByteSet parenStops_;
};

} // namespace marlinde
