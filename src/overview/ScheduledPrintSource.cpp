/*
 * Answers the print engine's questions about one scheduled file, mostly by forwarding them to the
 * file's source object; the file name and time come from its list entry instead. Nothing is cached
 * here, so an answer reflects the source as it stands at the call. The source pointer is used
 * unchecked, so the file must have one before a forwarding method is called.
 */
#include "overview/ScheduledPrintSource.h"

#include "engine/PageNumber.h"
#include "engine/ZSourceFile.h"
#include "history/ZPageIterator.h"
#include "overview/ZSchedule.h"

namespace marlinde {

std::vector<std::uint32_t> ScheduledPrintSource::PagesToPrint() {
    std::vector<std::uint32_t> pages;
    auto it = file_.source->PageIterator(kPagesToPrint);
    // The iterator is stepped by handing back the entry it gave last: null starts the pass, and a
    // null result ends it.
    for (const PageEntry* e = it->Next(nullptr); e; e = it->Next(e))
        pages.push_back(static_cast<std::uint32_t>(e->page));
    return pages;
}

unsigned ScheduledPrintSource::DisplayLineOfPage(std::uint32_t page) {
    // Undoes the cast in CurrentPageNumber, so a key survives the unsigned interface unchanged.
    return file_.source->DisplayLineOfPage(PageNumber::FromKey(static_cast<std::int32_t>(page)));
}

unsigned ScheduledPrintSource::DisplayLinesOfCurrentPage() {
    return file_.source->DisplayLinesOfCurrentPage();
}

unsigned ScheduledPrintSource::SeekDisplayLine(unsigned line) {
    return file_.source->SeekDisplayLine(line);
}

int ScheduledPrintSource::NextDisplaySegment(std::string& segment) {
    return file_.source->NextDisplaySegment(segment);
}

int ScheduledPrintSource::LoadText() {
    return file_.source->LoadText();
}

unsigned ScheduledPrintSource::SourceLineNumber(unsigned line) {
    return file_.source->SourceLineNumber(line);
}

unsigned ScheduledPrintSource::ContentsLines() const {
    return file_.source->ContentsLines();
}

std::uint32_t ScheduledPrintSource::CurrentPageNumber() {
    return static_cast<std::uint32_t>(file_.source->CurrentPageNumber().Key());
}

bool ScheduledPrintSource::SuppressesHeader() const {
    return file_.source->SuppressesHeader();
}

std::string ScheduledPrintSource::DisplayName() const {
    return file_.source->PrintName();
}

std::string ScheduledPrintSource::FileName() const {
    return file_.entry.Text();
}

std::int64_t ScheduledPrintSource::LastWriteTime() const {
    // Not a fresh look at the disk: PaginateScheduled sets this time from the version it read.
    return file_.entry.time;
}

int ScheduledPrintSource::LineWidth() const {
    return file_.source->Attributes().lineWidth();
}

int ScheduledPrintSource::LinesPerPage() const {
    return file_.source->Attributes().linesPerPage();
}

} // namespace marlinde
