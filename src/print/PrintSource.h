#pragma once

#include "engine/Scanner.h" // the draw kinds

#include <cstdint>
#include <string>
#include <vector>

namespace marlinde {

// What the print engine reads from a paginated file. Page numbers are packed
// as major * 65536 + minor; display lines are numbered over the whole file,
// kNoDisplayLine (engine/PageModel.h) meaning none.
class PrintSource {
public:
    virtual ~PrintSource() = default;

    // The pages due for printing, in ascending order.
    virtual std::vector<std::uint32_t> PagesToPrint() = 0;
    // The page-break line of the first page numbered at least `page`; moves
    // the display cursor there.
    virtual unsigned DisplayLineOfPage(std::uint32_t page) = 0;
    // Display lines of the cursor's page: its counted lines plus its page-break line.
    virtual unsigned DisplayLinesOfCurrentPage() = 0;
    virtual unsigned SeekDisplayLine(unsigned line) = 0;
    // The next segment of the cursor's display line; the draw kind of the line.
    // An empty segment ends the line.
    virtual int NextDisplaySegment(std::string& segment) = 0;
    // 0, or the id of the message that says why the text cannot be opened.
    virtual int LoadText() = 0;
    virtual unsigned SourceLineNumber(unsigned line) = 0;
    virtual unsigned ContentsLines() const = 0;
    virtual std::uint32_t CurrentPageNumber() = 0;

    virtual bool SuppressesHeader() const = 0;
    virtual std::string DisplayName() const = 0;
    // Base name, "." and extension as the model holds it (lower case).
    virtual std::string FileName() const = 0;
    virtual std::int64_t LastWriteTime() const = 0;
    virtual int LineWidth() const = 0;
    virtual int LinesPerPage() const = 0;

    // Of the cursor's page: the kind of the break that starts it (a
    // PageBreakKind, 0 for a soft break) and the title of its topic.
    virtual int CurrentPageBreakKind() { return 0; }
    virtual std::string CurrentPageTitle() { return {}; }
    // The page the cursor's display line points at when it is an index line
    // of the table of contents, else 0.
    virtual std::uint32_t IndexPageNumber() { return 0; }
    // The directory that holds the file.
    virtual std::string Directory() const { return {}; }

    // Marks the file as being printed for the duration of the run of its pages.
    virtual void SetBeingPrinted(bool) {}
};

} // namespace marlinde
