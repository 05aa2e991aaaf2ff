#pragma once

#include "engine/Scanner.h"

namespace marlinde {

// C and C++ sources: strings, "//" line comments, "/*" block comments across
// lines, and markers in either C or C++ style. With hashComments (GNU
// assembler sources) a "#" at the start of a line starts a line comment too,
// unless it begins a C preprocessor directive.
class CScanner : public Scanner {
public:
    CScanner(ZSourceFile& owner, ScanState& state);

    void scanLine(char* text) override;
    LineKind displayKind(LineKind kind, const char*& text, const TitleContext& context) override;
    int validateTitle(const char* text, int length, int& errorPosition) const override;
    std::string markerLeader() const override;
    bool usesBlockMarkers() const override;

private:
    bool CMarkers() const;
    bool ExtraBlockComments() const;
    bool HashComments() const;

    ByteSet blockStops_; // inside a block comment only its closer matters
};

} // namespace marlinde
