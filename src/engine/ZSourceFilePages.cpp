/*
 * Ties ZSourceFile to its page model. The model in pages_ lays out pages and display lines, while
 * PageAccess supplies the records, breaks and settings from the file object itself. Seeking moves
 * one cursor inside pages_, and the break-editing methods take their position from it. Building
 * pages, marking the changed ones and choosing printSelection_ are separate steps, so an edit can
 * redo the first two and leave the print choice alone.
 */
#include "engine/ZSourceFile.h"

#include "app/Messages.h"
#include "engine/ChangedPages.h"
#include "engine/FileState.h"
#include "engine/PageSelection.h"
#include "engine/PaginationContext.h"
#include "engine/ZPageEntryIterator.h"
#include "engine/ZPageIterator.h"

namespace marlinde {

// A negative count becomes 0, because -1 cast to uint32_t would read as 4294967295 records.
uint32_t ZSourceFile::PageAccess::RecordCount() const {
    return static_cast<uint32_t>(file_.RecordCount() < 0 ? 0 : file_.RecordCount());
}
// Dereferences without a null test, so the index must be below RecordCount().
const LineRecord& ZSourceFile::PageAccess::RecordAt(uint32_t index) const {
    return *file_.Record(static_cast<int>(index));
}
const PageBreak* ZSourceFile::PageAccess::FirstBreak() const {
    return file_.FirstBreak();
}
int ZSourceFile::PageAccess::LinesPerPage() const {
    return file_.LinesPerPage();
}
int ZSourceFile::PageAccess::LineWidth() const {
    return file_.LineWidth();
}
bool ZSourceFile::PageAccess::KeepsInitialBlanks() const {
    return file_.KeepsInitialBlanks();
}
bool ZSourceFile::PageAccess::CanUpdate() const {
    return file_.CanUpdate();
}
// Adds a difference and never sets the total, so breaks dropped by a rebuild need a negative delta
// or they stay counted.
void ZSourceFile::PageAccess::AddToSoftPageTotal(long delta) {
    file_.context_.softPageBreaks += static_cast<int>(delta);
}
// Reads through the file's shared scanState, so the line held there before is replaced. The offset
// must be the byte position of the record at index.
int ZSourceFile::PageAccess::ReadDisplayLine(uint32_t index, int32_t offset,
                                             const DisplayLineContext& context, std::string& text) {
    const LineRecord* record = file_.Record(static_cast<int>(index));
    text.clear();
    Scanner* scanner = file_.GetScanner();
    if (!record || !scanner)
        return kDrawBlank;
    file_.ReadLine(*record, offset);
    const ScanState& state = file_.context_.scanState;
    const char* start = state.line;
    TitleContext title;
    title.topic = context.topic;
    title.fileHasContents = context.fileHasContents;
    title.pageHasContents = context.pageHasContents;
    const int kind = scanner->DrawKind(record->Kind(), start, title);
    const char* end = state.line + (state.length < 0 ? 0 : state.length);
    // Keeps the length below from going negative: with 10 bytes in the line and start at byte 12,
    // start moves back to end and the text is empty.
    if (start < state.line || start > end)
        start = end;
    text.assign(start, static_cast<std::size_t>(end - start));
    return kind;
}
std::string_view ZSourceFile::PageAccess::ContentsHeading() const {
    return MessageText(MessageId::ContentsHeading);
}

void ZSourceFile::ResetPageModel() {
    pages_.Release(PageInput());
    printSelection_ = kChangedPages;
}

// The order matters: pages must exist before they are marked, and SetPrintMode chooses from the
// finished pages.
void ZSourceFile::BuildPageModel() {
    pages_.BuildPages(PageInput());
    pages_.FitPages();
    pages_.SeekDisplayLine(PageInput(), 0);
    MarkChangedPages();
    SetPrintMode(true);
}

void ZSourceFile::BuildPages() {
    pages_.BuildPages(PageInput());
    pages_.SeekDisplayLine(PageInput(), 0);
}

void ZSourceFile::MarkChangedPages(std::unique_ptr<ZPageEntryIterator> stored) {
    marlinde::MarkChangedPages(pages_.Pages(), std::move(stored));
}

// Without a storedPages_ callback, a null iterator is passed on.
void ZSourceFile::MarkChangedPages() {
    MarkChangedPages(storedPages_ ? storedPages_() : nullptr);
}

void ZSourceFile::SetPrintMode(bool automatic) {
    printSelection_ = PrintModeFor(pages_.Pages(), automatic);
}

std::string ZSourceFile::FormatSelection(int kind) const {
    return marlinde::FormatSelection(pages_.Pages(), kind, printSelection_);
}

std::optional<std::size_t> ZSourceFile::ApplySelection(std::string_view text) {
    return marlinde::ApplySelection(pages_.Pages(), text);
}

std::unique_ptr<ZPageIterator> ZSourceFile::PageIterator(int kind) const {
    return std::make_unique<ZPageIterator>(pages_.Pages(), kind, printSelection_);
}

std::string ZSourceFile::FileState() const {
    return ScheduledFileState(printSelection_, PageIterator(kPagesToPrint)->Count());
}

uint32_t ZSourceFile::SeekDisplayLine(uint32_t n) {
    return pages_.SeekDisplayLine(PageInput(), n);
}
int ZSourceFile::NextDisplaySegment(std::string& segment) {
    return pages_.NextDisplaySegment(PageInput(), segment);
}
uint32_t ZSourceFile::LastDisplayLine() {
    return pages_.LastDisplayLine(PageInput());
}
uint32_t ZSourceFile::DisplayLineOfPage(PageNumber number) {
    return pages_.DisplayLineOfPage(PageInput(), number);
}
uint32_t ZSourceFile::NextPageStart(uint32_t n) {
    return pages_.NextPageStart(PageInput(), n);
}
uint32_t ZSourceFile::PageStart(uint32_t n) {
    return pages_.PageStart(PageInput(), n);
}
uint32_t ZSourceFile::NextSoftPage(uint32_t n) {
    return pages_.NextSoftPage(PageInput(), n);
}
uint32_t ZSourceFile::PreviousSoftPage(uint32_t n) {
    return pages_.PreviousSoftPage(PageInput(), n);
}
uint32_t ZSourceFile::SourceLineNumber(uint32_t n) {
    return pages_.SourceLineNumber(PageInput(), n);
}
PageNumber ZSourceFile::PageNumberOfLine(uint32_t n) {
    return pages_.PageNumberOfLine(PageInput(), n);
}

} // namespace marlinde
