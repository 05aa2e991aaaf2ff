#pragma once

#include "print/PrintSource.h"

namespace marlinde {

class ZSourceFile;

// A paginated source file as the print engine reads it: the pages due for
// printing, and each display line read again from disk and rescanned (the
// file opened once per page).
class SourceFilePrintSource : public PrintSource {
public:
    explicit SourceFilePrintSource(ZSourceFile& file);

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
    std::int64_t LastWriteTime() const override { return time_; }
    int LineWidth() const override;
    int LinesPerPage() const override;
    int CurrentPageBreakKind() override;
    std::string CurrentPageTitle() override;
    std::uint32_t IndexPageNumber() override;
    std::string Directory() const override;

private:
    ZSourceFile& file_;
    std::int64_t time_ = 0;
    // The text was opened for the page being printed: the lines after its
    // first need not open it again.
    bool textOpenForPage_ = false;
};

} // namespace marlinde
