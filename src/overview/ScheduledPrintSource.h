#pragma once

#include "print/PrintSource.h"

namespace marlinde {

struct ZScheduledFile;

// What the print engine reads from a scheduled file: its pages to print and
// their display lines, drawn from the file's page model.
class ScheduledPrintSource : public PrintSource {
public:
    explicit ScheduledPrintSource(ZScheduledFile& file) : file_(file) {}

    std::vector<std::uint32_t> PagesToPrint() override;
    unsigned DisplayLineOfPage(std::uint32_t page) override;
    unsigned DisplayLinesOfCurrentPage() override;
    unsigned SeekDisplayLine(unsigned line) override;
    int NextDisplaySegment(std::string& segment) override;
    int LoadText() override;
    unsigned SourceLineNumber(unsigned line) override;
    unsigned ContentsLines() const override;
    std::uint32_t CurrentPageNumber() override;
    bool SuppressesHeader() const override;
    std::string DisplayName() const override;
    std::string FileName() const override;
    std::int64_t LastWriteTime() const override;
    int LineWidth() const override;
    int LinesPerPage() const override;

private:
    ZScheduledFile& file_;
};

} // namespace marlinde
