#pragma once

#include "engine/ListingScanner.h"

#include <string>

namespace marlinde {

// The printable strings of a binary file. beginScan writes them, each after a
// tab, into a temporary text file and makes that the file's input, so that
// the scan, the display and printing all read the precis instead of the
// binary. The temporary file lives as long as the scanner.
class PrecisScanner : public ListingScanner {
public:
    PrecisScanner(ZSourceFile& owner, ScanState& state);
    ~PrecisScanner() override;
    void beginScan() override;
    bool canUpdate() const override;
    bool isEditable() const override;
    std::string printName() const override;
    bool HoldsFileState() const override { return true; } // the temporary text

    // The temporary text, empty when there is none.
    const std::string& TemporaryPath() const { return tempPath_; }

private:
    int WritePrecis(int out);
    void RemoveTemporary();

    std::string tempPath_;
};

} // namespace marlinde
