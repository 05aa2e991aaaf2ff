#pragma once

#include "print/PrintSource.h"

#include <string>
#include <vector>

namespace marlinde {

// A text file printed as plain code lines, page after page, without markers,
// contents or comment fonts. The command line prints with it until paginated
// source files take its place; benchmarks use it to time the engine alone.
class PlainTextPrintSource : public PrintSource {
public:
    PlainTextPrintSource(std::string path, int lineWidth, int linesPerPage, int tabSetting = 4);

    // Reads the file; false when it cannot be read.
    bool Load();
    std::size_t PageCount() const { return pages_.size(); }

    std::vector<std::uint32_t> PagesToPrint() override;
    unsigned DisplayLineOfPage(std::uint32_t page) override;
    unsigned DisplayLinesOfCurrentPage() override;
    unsigned SeekDisplayLine(unsigned line) override;
    int NextDisplaySegment(std::string& segment) override;
    int LoadText() override { return 0; }
    unsigned SourceLineNumber(unsigned line) override;
    unsigned ContentsLines() const override { return 0; }
    std::uint32_t CurrentPageNumber() override;
    bool SuppressesHeader() const override { return false; }
    std::string DisplayName() const override { return displayName_; }
    std::string FileName() const override { return name_; }
    std::int64_t LastWriteTime() const override { return time_; }
    int LineWidth() const override { return lineWidth_; }
    int LinesPerPage() const override { return linesPerPage_; }

private:
    struct Row {
        std::string text;
        unsigned sourceLine;
    };
    struct Page {
        std::size_t firstRow; // into rows_
        std::size_t rows;
    };

    bool Locate(unsigned line, std::size_t& page, std::size_t& row) const;

    std::string path_;
    std::string name_;
    std::string directory_;
    std::string displayName_;
    std::int64_t time_ = 0;
    int lineWidth_;
    int linesPerPage_;
    int tabSetting_;
    std::size_t perPage_ = 1;
    std::vector<Row> rows_;
    std::vector<Page> pages_;
    std::size_t page_ = 0; // cursor: page
    std::size_t row_ = 0;  // 0 the page-break line, then its rows
    bool segmentDone_ = false;
};

} // namespace marlinde
