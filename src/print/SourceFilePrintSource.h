#pragma once

#include "engine/PaginationContext.h"
#include "print/PrintSource.h"

#include <optional>

namespace marlinde {

class ZSourceFile;

// A paginated source file as the print engine reads it: the pages due for
// printing, and each display line read again from disk and rescanned (the
// file opened once per page). While its pages print it holds the reader: a
// display read meanwhile (a window repainting while the progress runs the
// event loop) meets it busy and cannot take the file's read lock away.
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
    void SetBeingPrinted(bool on) override;

private:
    ZSourceFile& file_;
    std::int64_t time_ = 0;
    // The text was opened for the page being printed: the lines after its
    // first need not open it again.
    bool textOpenForPage_ = false;
    std::optional<PaginationBusy> printing_;
};

} // namespace marlinde
