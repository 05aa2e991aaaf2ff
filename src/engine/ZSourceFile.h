#pragma once

#include "app/ExtensionAttributes.h"
#include "engine/BlockPool.h"
#include "engine/FileDisplayLink.h"
#include "engine/FileIdentity.h"
#include "engine/LineRecord.h"
#include "engine/PageBreak.h"
#include "engine/PageBreakEditor.h"
#include "engine/PageModel.h"
#include "engine/PaginationOutcome.h"
#include "engine/RecordBlockTable.h"
#include "engine/Scanner.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlinde {

struct PaginationContext;
class ZPageEntryIterator;
class ZPageIterator;

// One scheduled file and its pagination: its attributes, its scanner, four
// bytes per text line in pooled blocks and its page breaks. The file's text is
// never kept; lines are read again from disk when they are shown or printed.
class ZSourceFile : public PageBreakEditor {
public:
    static constexpr int kMaxLines = 64000;
    // Line records fill whole pool blocks.
    static constexpr int kRecordsPerBlock =
        static_cast<int>(BlockPool::kSpace / sizeof(LineRecord));

    ZSourceFile(PaginationContext& context, std::string directory, std::string name,
                const ExtensionAttributes& attributes);
    ~ZSourceFile();
    ZSourceFile(const ZSourceFile&) = delete;
    ZSourceFile& operator=(const ZSourceFile&) = delete;

    const std::string& Directory() const { return *directory_; }
    const std::string& Name() const { return name_; }
    // The directory path, "/" and the name.
    std::string Path() const;
    ExtensionAttributes& Attributes() { return attributes_; }
    const ExtensionAttributes& Attributes() const { return attributes_; }
    // False when the directory is on a read-only (CD-ROM) file system.
    bool DirectoryWritable() const { return directoryWritable_; }
    void SetDirectoryWritable(bool on) { directoryWritable_ = on; }
    PaginationContext& Context() { return context_; }

    // Paginated, else why not. ReadAndScan leaves FoundBinary when it met
    // binary data; Paginate asks about it once the scan let go of the reader.
    PaginationOutcome PaginationStatus() const { return status_; }
    // Lets the next Paginate run again (after the file or its attributes changed).
    void ResetStatus() { status_ = PaginationResult::Paginated; }

    void Paginate();
    void PrepareScan();
    int LoadText();
    // LoadText for the display's reads. Unless a read in progress holds it,
    // the directory is not left locked: a window open on a file keeps no
    // telltale or source write there waiting, this program's own or another's.
    // While a scan or a print holds the reader it is left alone: kTextBusy.
    static constexpr int kTextBusy = -1;
    int LoadDisplayText();
    void ReadAndScan();
    // Reads the text line of `record` at `offset` again and rescans it into
    // the scan state's line buffer; 0, or the message id when the file
    // cannot be opened (the line is then empty).
    int ReadLine(const LineRecord& record, std::int32_t offset);

    // The file's scanner; after a scan it is made again when it went (see
    // ReleaseScanner). None before the first pagination.
    Scanner* GetScanner() const;

    // Line records, in file order.
    int RecordCount() const { return recordCount_; }
    LineRecord* Record(int index) const {
        if (index < 0 || index >= recordCount_) {
            return nullptr;
        }
        return recordBlocks_[static_cast<std::size_t>(index / kRecordsPerBlock)] +
               index % kRecordsPerBlock;
    }
    // A new record at the end, or nullptr when memory has run out.
    LineRecord* AppendRecord() {
        if (recordNext_ != recordEnd_) { // room left in the current block
            ++recordCount_;
            return recordNext_++;
        }
        return AppendRecordBlock();
    }
    int LineCount() const { return lineCount_; }
    void CountLine() { ++lineCount_; }

    // Page breaks in file order; the first is the file's own first node.
    PageBreak* FirstBreak() const { return firstBreak_; }
    PageBreak* LastBreak() const { return lastBreak_; }
    // A new break at the end of the list, its title copied into the node pool.
    PageBreak* AppendBreak(std::int32_t offset, int kind, std::string_view title, int length);
    BlockPool& NodePool() { return nodePool_; }

    const std::string& AlternateInputPath() const;
    void SetAlternateInputPath(std::string path);
    // Milliseconds the last pagination took.
    std::uint32_t PaginationTime() const { return paginationTime_; }

    // Forwarded to the scanner.
    bool CanUpdate() const;
    bool IsEditable() const;
    std::string PrintName() const;
    bool SuppressesHeader() const;
    bool KeepsInitialBlanks() const;
    // The scanner's line width and lines per page (the attributes' before a scan).
    int LineWidth() const;
    int LinesPerPage() const;
    int ValidateTitle(const char* text, int length, int& errorPosition) const;
    // After ReadLine of the current line: may a marker follow it? A blank
    // or marker line is judged by the line before it that is neither.
    bool MarkerAllowedAfterCurrent();
    int CodeLines() const;
    int CommentLines() const;
    // The description line: "%ux%u %s, tab %u." with the house style's line
    // width and lines per page, the print name and the directory's tab setting.
    std::string Describe(unsigned lineWidth, unsigned linesPerPage, unsigned tabSetting) const;

    // Pages, changed pages and the display (ZSourceFilePages.cpp).
    const PageModel& Pages() const { return pages_; }
    PageModel& Pages() { return pages_; }
    void BuildPages(); // lays the pages out again and resets the display cursor
    // Flags the pages that differ from `stored` (the telltale's record, or none).
    void MarkChangedPages(std::unique_ptr<ZPageEntryIterator> stored);
    // Where pagination finds the pages last printed (the telltale's record of
    // this file); without one every page needs printing.
    using StoredPagesLookup = std::function<std::unique_ptr<ZPageEntryIterator>()>;
    void SetStoredPagesLookup(StoredPagesLookup lookup) { storedPages_ = std::move(lookup); }
    // MarkChangedPages with the record the lookup gives.
    void MarkChangedPages();
    void SetPrintMode(bool automatic);
    int PrintSelection() const { return printSelection_; }
    long SoftPageBreaks() const { return pages_.SoftPageBreaks(); }
    std::string FormatSelection(int kind) const;
    std::optional<std::size_t> ApplySelection(std::string_view text);
    std::unique_ptr<ZPageIterator> PageIterator(int kind) const;
    // What the overview reports for the file while it is scheduled.
    std::string FileState() const;

    uint32_t TotalDisplayLines() const { return pages_.TotalDisplayLines(); }
    uint32_t ContentsLines() const { return pages_.ContentsLines(); }
    void SetIndexWidth(int width) { pages_.SetIndexWidth(width); }
    // ReadDisplayLine while a scan holds the reader: `line` is left as it
    // was, and the view paints what it read last.
    static constexpr uint32_t kDisplayBusy = 0xFFFFFFFE;
    // Reads display line n for drawing; the display cursor, where edits and
    // the Seek calls below work, stays where it was. Gives n, kNoDisplayLine
    // beyond the last line, or kDisplayBusy.
    uint32_t ReadDisplayLine(uint32_t n, DisplayLine& line);
    uint32_t SeekDisplayLine(uint32_t n);
    int NextDisplaySegment(std::string& segment);
    void RestartSegments() { pages_.RestartSegments(); }
    uint32_t LastDisplayLine();
    uint32_t DisplayLineOfPage(PageNumber number);
    uint32_t NextPageStart(uint32_t n);
    uint32_t PageStart(uint32_t n);
    uint32_t NextSoftPage(uint32_t n);
    uint32_t PreviousSoftPage(uint32_t n);
    uint32_t SourceLineNumber(uint32_t n);
    PageNumber PageNumberOfLine(uint32_t n);
    uint32_t CurrentDisplayLine() const { return pages_.CurrentLine(); }
    uint32_t LineWithinPage() const { return pages_.LineWithinPage(); }
    int PageBreakKind() const { return pages_.PageBreakKind(); }
    PageNumber CurrentPageNumber() const { return pages_.CurrentPageNumber(); }
    PageNumber IndexPageNumber() const { return pages_.IndexPageNumber(); }
    std::string_view CurrentPageTitle() const { return pages_.CurrentPageTitle(); }
    // Display lines of the cursor's page, its page-break line included.
    uint32_t DisplayLinesOfCurrentPage() const {
        return pages_.CurrentPage() ? pages_.CurrentPage()->lines + 1 : 0;
    }

    // Page-break edits (ZSourceFileEdits.cpp). Each works at the display line
    // given (or at the display cursor), leaves the cursor on the line of the
    // change, lays the pages out again at once and records itself in the
    // context's edit history; nothing is written to disk until SaveEdits.
    int InsertPageBreak(uint32_t line, int kind, const char* title) override;
    int UpdatePageBreak(uint32_t line, int kind, const char* title) override;
    int DeletePageBreak(uint32_t line) override;
    int InsertPageBreak(int kind, const char* title) { return InsertAtCursor(kind, title); }
    int UpdatePageBreak(int kind, const char* title) { return UpdateAtCursor(kind, title); }
    int DeletePageBreak() { return DeleteAtCursor(); }
    // Gives the target display line's new index.
    uint32_t RemovePageBreakFor(uint32_t target);
    // Writes the changed breaks into the source and paginates it again; 0 or
    // the message id reported (nothing is written when the history holds no
    // edit or the file cannot be updated).
    int SaveEdits();
    // Whether SaveEdits has anything to write: an edit in the history, or
    // edits a failed save kept in memory.
    bool HasPendingEdits() const;
    // The editing window showing the file, or none; told when the file goes.
    FileDisplayLink* View() const { return view_; }
    void SetView(FileDisplayLink* view) { view_ = view; }

    // The version of the file the last pagination read.
    const FileIdentity& PaginatedIdentity() const { return paginatedIdentity_; }
    // Last-write time (seconds since 1970) found after the last save; 0 if none.
    std::uint32_t ModificationTime() const { return modificationTime_; }
    void SetModificationTime(std::uint32_t time) { modificationTime_ = time; }

private:
    int InsertAtCursor(int kind, const char* title);
    int UpdateAtCursor(int kind, const char* title);
    int DeleteAtCursor();
    void SetKindAndTitle(PageBreak& node, int kind, const char* title);
    void PlaceNewBreak(PageBreak& node);
    void Repaginate();
    uint32_t DisplayLineOfBreak(const PageBreak* node);
    PageBreak* NewBreak(std::int32_t offset);
    void LinkBefore(PageBreak* node, PageBreak* before);
    void Unlink(PageBreak* node);

    // The file as the page layout sees it (ZSourceFilePages.cpp).
    class PageAccess final : public PageSource {
    public:
        explicit PageAccess(ZSourceFile& file) : file_(file) {}
        uint32_t RecordCount() const override;
        const LineRecord& RecordAt(uint32_t index) const override;
        const PageBreak* FirstBreak() const override;
        int LinesPerPage() const override;
        int LineWidth() const override;
        bool KeepsInitialBlanks() const override;
        bool CanUpdate() const override;
        void AddToSoftPageTotal(long delta) override;
        int ReadDisplayLine(uint32_t index, int32_t offset, const DisplayLineContext& context,
                            std::string& text) override;
        std::string_view ContentsHeading() const override;

    private:
        ZSourceFile& file_;
    };
    PageSource& PageInput() { return pageAccess_; }

    // Page model seam: the page layout (pages, table of contents, display
    // cursor, changed pages and print mode) lives in ZSourceFilePages.cpp.
    void ResetPageModel(); // PrepareScan: drop pages, soft breaks, cursor
    void BuildPageModel(); // Paginate, after a successful scan

    PaginationOutcome AskAboutBinary();
    // After a successful pagination: a scanner that holds nothing of the file
    // goes, keeping the answers pagination and the lists ask for; a scanner
    // is made again for reading lines or writing markers.
    void ReleaseScanner();
    LineRecord* AppendRecordBlock();
    // After a scan: the records of a last block they do not fill and the
    // page breaks move into one piece sized to them (scanTail_), so a file
    // holds no block part empty.
    void SettleScanStorage();

    // The small members are grouped so that no padding lies between them:
    // every scheduled file has one of these.
    PaginationContext& context_;
    // Shared by the files of one directory made one after the other.
    std::shared_ptr<const std::string> directory_;
    std::string name_;
    ExtensionAttributes attributes_;
    bool directoryWritable_ = true;
    bool scannerDue_ = false;     // the scanner went after the scan (see facts_)
    bool recordsSettled_ = false; // the scan is over: no more records
    bool outOfMemory_ = false;
    bool editsPending_ = false;              // a save failed and left the edits in memory
    LineKind lastReadKind_ = LineKind::Code; // see lastReadAddress_
    mutable std::unique_ptr<Scanner> scanner_;
    // What the released scanner answered; scannerDue_: one is made again on demand.
    struct ScanFacts {
        int codeLines = 0;
        int commentLines = 0;
        std::uint16_t lineWidth = 0;
        std::uint16_t linesPerPage = 0;
        bool suppressesHeader = false;
        bool keepsInitialBlanks = false;
    };
    ScanFacts facts_;
    BlockPool recordPool_;
    BlockPool nodePool_;
    RecordBlockTable recordBlocks_;
    void* scanTail_ = nullptr;         // a piece of context_.blocks, see SettleScanStorage
    LineRecord* recordNext_ = nullptr; // free records of the current block
    LineRecord* recordEnd_ = nullptr;
    PageBreak* firstBreak_ = nullptr;
    PageBreak* lastBreak_ = nullptr;
    int recordCount_ = 0;
    PaginationOutcome status_;
    int lineCount_ = 0;
    std::uint32_t paginationTime_ = 0;
    int printSelection_ = 17; // ChangedPages
    std::uint32_t modificationTime_ = 0;
    std::int32_t lastReadOffset_ = 0;            // see lastReadAddress_
    std::unique_ptr<std::string> alternatePath_; // none: the file itself (most files)
    PageModel pages_;
    PageAccess pageAccess_{*this};
    StoredPagesLookup storedPages_;
    FileIdentity paginatedIdentity_;
    FileDisplayLink* view_ = nullptr;
    // The line ReadLine read last (MarkerAllowedAfterCurrent looks back from it).
    // Its address finds its index, when it is one of this file's records.
    std::uintptr_t lastReadAddress_ = 0;
};

} // namespace marlinde
