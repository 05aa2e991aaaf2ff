#pragma once

#include "engine/PageList.h"
#include "engine/PageNumber.h"
#include "engine/PageSignature.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marlinde {

struct LineRecord;
struct PageBreak;

// No display line, or a line beyond the end. Display lines are counted past
// 65535 in a long file, so "none" lies beyond any line that can exist.
constexpr uint32_t kNoDisplayLine = 0xFFFFFFFF;

// What a text line's display needs to know of its page (title-word
// highlighting looks at the governing topic).
struct DisplayLineContext {
    const PageBreak* topic = nullptr;
    bool pageHasContents = false;
    bool fileHasContents = false;
};

// One display line as a view draws it.
struct DisplayLine {
    uint32_t line = kNoDisplayLine; // the line read; kNoDisplayLine beyond the last
    int drawKind = 2;
    std::vector<std::string> segments;       // the text, in segments of one draw kind each
    int state = 0;                           // PageModel::State
    PageNumber page = PageNumber::Invalid(); // the page holding the line
    int pageBreakKind = 0;                   // of the break starting that page; 0 soft
    PageNumber indexPage = PageNumber(0, 0); // the page an index line points at
    uint32_t sourceLine = 0;                 // 0 for a line that shows none
};

// What page layout needs of a scanned file: its line records and page breaks,
// a few scanner answers, and the re-reading of one line for display.
class PageSource {
public:
    virtual ~PageSource() = default;

    // The line records in file order.
    virtual uint32_t RecordCount() const = 0;
    virtual const LineRecord& RecordAt(uint32_t index) const = 0;
    // The file's first page-break node (it stands for the first page).
    virtual const PageBreak* FirstBreak() const = 0;

    virtual int LinesPerPage() const = 0;
    virtual int LineWidth() const = 0;
    virtual bool KeepsInitialBlanks() const = 0;
    virtual bool CanUpdate() const = 0;
    // The application's total of soft page breaks changes by `delta`.
    virtual void AddToSoftPageTotal(long delta) = 0;

    // Reads and rescans the text line of record `index` at file offset `offset`:
    // `text` gets its segments, separated by single NULs (no trailing double
    // NUL needed); gives the line's draw kind.
    virtual int ReadDisplayLine(uint32_t index, int32_t offset, const DisplayLineContext& context,
                                std::string& text) = 0;
    // The heading of the table of contents.
    virtual std::string_view ContentsHeading() const = 0;
};

// The pages of one file and the display cursor over them. The display lines
// are never stored: the cursor recomputes them from the pages and the line
// records, stepping forward from the start of a page, so positioning costs at
// most one page of steps.
class PageModel {
public:
    // Display line states (what the cursor is on).
    enum State : uint8_t {
        kReset = 0,
        kContentsBlank = 1,
        kHeading = 2,
        kIndexLine = 3,
        kContentsPageBreak = 4,
        kPageBreakLine = 5,
        kBlankLine = 6,
        kTextLine = 7,
        kEndOfContents = 8,
    };

    // Drops the pages and the cursor (pagination starts over).
    void Reset(PageSource& source);
    // Reset, and the page nodes go for good.
    void Release(PageSource& source) {
        Reset(source);
        pages_.Release();
    }
    // Lays out the pages of the freshly scanned or edited file.
    void BuildPages(PageSource& source);
    // After the layout of a freshly scanned file: the pages move into room
    // sized to them, and the cursors go back to no line. (A layout after an
    // edit reuses the nodes it has instead.)
    void FitPages();

    const PageList& Pages() const { return pages_; }
    PageList& Pages() { return pages_; }
    uint32_t TotalDisplayLines() const { return totalLines_; }
    uint32_t ContentsLines() const { return contentsLines_; }
    bool HasContents() const { return hasContents_; }
    long SoftPageBreaks() const { return softBreaks_; }

    // The width index lines are laid out to (0: the file's line width).
    void SetIndexWidth(int width) { indexWidth_ = width; }

    // Positions the cursor on display line n; gives n, or kNoDisplayLine
    // beyond the last line (the cursor then rests on a blank state).
    uint32_t SeekDisplayLine(PageSource& source, uint32_t n);
    // The next segment of the current display line into `segment`; gives the
    // line's draw kind. An empty segment ends the line; the call after that
    // starts on the line the cursor is then on.
    int NextDisplaySegment(PageSource& source, std::string& segment);
    // Starts the current line's segments again.
    void RestartSegments() { textReady_ = false; }

    // Reads display line n for drawing with a cursor of its own, so that the
    // display cursor (where edits work) stays where it was; reading lines in
    // order costs a step each. Gives n, or kNoDisplayLine beyond the last
    // line (`line` then holds an empty blank line).
    uint32_t ReadDisplayLine(PageSource& source, uint32_t n, DisplayLine& line);

    uint32_t LastDisplayLine(PageSource& source);
    uint32_t DisplayLineOfPage(PageSource& source, PageNumber number);
    uint32_t NextPageStart(PageSource& source, uint32_t n);
    uint32_t PageStart(PageSource& source, uint32_t n);
    uint32_t NextSoftPage(PageSource& source, uint32_t n);
    uint32_t PreviousSoftPage(PageSource& source, uint32_t n);
    uint32_t SourceLineNumber(PageSource& source, uint32_t n);

    // The cursor.
    uint32_t CurrentLine() const {
        return cursor_.page ? cursor_.pageLine + cursor_.index : kNoDisplayLine;
    }
    uint32_t LineWithinPage() const { return cursor_.index; }
    int LineState() const { return cursor_.state; }
    const Page* CurrentPage() const { return cursor_.page; }
    // The kind of the break starting the cursor's page; 0 for a soft break.
    int PageBreakKind() const;
    PageNumber CurrentPageNumber() const;
    // The page number an index line points at; 0 for other lines.
    PageNumber IndexPageNumber() const;
    PageNumber PageNumberOfLine(PageSource& source, uint32_t n);
    // The title of the topic governing the cursor's page.
    std::string_view CurrentPageTitle() const;
    // Index of the record the cursor shows (the record count when none).
    uint32_t CurrentRecord() const { return cursor_.record; }
    int32_t CurrentOffset() const { return cursor_.offset; }

private:
    void BuildTocPages(PageSource& source, Page* page);
    void BuildTextPages(PageSource& source, Page* page);
    // The page holding display line n and the display line of its page-break
    // line; nullptr beyond the end.
    const Page* FindPage(uint32_t n, uint32_t* start) const;
    void ResetCursorTo(const Page* page, uint32_t start);
    void Step(PageSource& source);
    void BuildLineText(PageSource& source);
    void SkipToShownRecord(PageSource& source, bool skipBlanks);
    void AdvanceRecord(PageSource& source);
    bool HasRecord(const PageSource& source) const { return cursor_.record < source.RecordCount(); }
    void GoBeyondEnd();
    void IndexPages();

    PageList pages_;
    uint32_t totalLines_ = 0;
    uint32_t contentsLines_ = 0;
    long softBreaks_ = 0;
    int indexWidth_ = 0;
    SignatureAccumulator accumulator_;
    uint32_t segmentAt_ = 0; // of the current line's segments (see below)
    bool hasContents_ = false;
    // Per page, in page order: the page, its page-break line and the source
    // lines of the pages before it, so that a line's page is found by a
    // binary search rather than a walk along the list. A file of fewer pages
    // than kIndexedPages has none: the walk is as short.
    static constexpr std::size_t kIndexedPages = 16;
    struct PageStartEntry {
        const Page* page;
        uint32_t line;
        uint32_t sourceLinesBefore;
    };
    std::unique_ptr<std::vector<PageStartEntry>> index_;

    // The display cursor.
    struct Cursor {
        const Page* page = nullptr;
        const PageBreak* indexNode = nullptr;
        uint32_t pageLine = 0; // display line of the page's page-break line
        uint32_t index = 0;    // line within the page
        uint32_t record = 0;   // the record count when there is none
        int32_t offset = 0;
        PageNumber indexNumber;
        uint8_t state = kBlankLine;
    };
    Cursor cursor_;

    // The segments of the current line (their text in display_).
    bool textReady_ = false;
    int drawKind_ = 2;

    // The reading cursor of ReadDisplayLine, swapped in for the time of a
    // read, and the edit cursor's segments kept meanwhile.
    class ReadingCursor;
    // Made by the first line shown or read: a file that is never shown
    // keeps none.
    struct Display {
        std::string text; // the current line's segments
        Cursor readingCursor;
        std::string readingText;
    };
    std::unique_ptr<Display> display_;
    std::string& Text() {
        if (!display_)
            display_ = std::make_unique<Display>();
        return display_->text;
    }
};

} // namespace marlinde
