/*
 * Answers the print engine's questions from one paginated ZSourceFile, mostly by passing them on
 * and turning page numbers into packed keys. The file is held by reference and must outlive this
 * object. Its display cursor is shared state: seeking a page or a line decides what the segment,
 * page title and page number calls then report. The text is opened once per page, which relies on
 * DisplayLineOfPage being called before the lines of that page are loaded.
 */
#include "print/SourceFilePrintSource.h"

#include "engine/PageModel.h"
#include "engine/ZPageIterator.h"
#include "engine/ZSourceFile.h"

#include <sys/stat.h>

namespace marlinde {

// The file time is taken once, here; when stat fails it stays 0.
SourceFilePrintSource::SourceFilePrintSource(ZSourceFile& file) : file_(file) {
    struct stat st {};
    if (::stat(file_.Path().c_str(), &st) == 0)
        time_ = st.st_mtime;
}

// The iterator is given the previous page to find the next one, and a null page to begin.
std::vector<std::uint32_t> SourceFilePrintSource::PagesToPrint() {
    std::vector<std::uint32_t> pages;
    const auto due = file_.PageIterator(kPagesToPrint);
    for (const Page* page = due->NextPage(nullptr); page != nullptr; page = due->NextPage(page))
        pages.push_back(static_cast<std::uint32_t>(page->number));
    return pages;
}

// Forgetting the open text makes the first LoadText of the new page open the file again.
unsigned SourceFilePrintSource::DisplayLineOfPage(std::uint32_t page) {
    textOpenForPage_ = false;
    return file_.DisplayLineOfPage(PageNumber::FromKey(static_cast<std::int32_t>(page)));
}

unsigned SourceFilePrintSource::DisplayLinesOfCurrentPage() {
    return file_.DisplayLinesOfCurrentPage();
}

unsigned SourceFilePrintSource::SeekDisplayLine(unsigned line) {
    const unsigned at = file_.SeekDisplayLine(line);
    file_.RestartSegments();
    return at;
}

int SourceFilePrintSource::NextDisplaySegment(std::string& segment) {
    return file_.NextDisplaySegment(segment);
}

// Only a success is remembered: after a failure the next call tries again, which is what makes a
// Retry work.
int SourceFilePrintSource::LoadText() {
    if (textOpenForPage_)
        return 0;
    const int result = file_.LoadText();
    textOpenForPage_ = result == 0;
    return result;
}

unsigned SourceFilePrintSource::SourceLineNumber(unsigned line) {
    return file_.SourceLineNumber(line);
}

unsigned SourceFilePrintSource::ContentsLines() const {
    return file_.ContentsLines();
}

std::uint32_t SourceFilePrintSource::CurrentPageNumber() {
    return static_cast<std::uint32_t>(file_.CurrentPageNumber().Key());
}

bool SourceFilePrintSource::SuppressesHeader() const {
    return file_.SuppressesHeader();
}

std::string SourceFilePrintSource::DisplayName() const {
    return file_.Attributes().displayName();
}

std::string SourceFilePrintSource::FileName() const {
    return file_.Name();
}

int SourceFilePrintSource::LineWidth() const {
    return file_.Attributes().lineWidth();
}

int SourceFilePrintSource::LinesPerPage() const {
    return file_.Attributes().linesPerPage();
}

int SourceFilePrintSource::CurrentPageBreakKind() {
    return file_.PageBreakKind();
}

std::string SourceFilePrintSource::CurrentPageTitle() {
    return std::string(file_.CurrentPageTitle());
}

std::uint32_t SourceFilePrintSource::IndexPageNumber() {
    return static_cast<std::uint32_t>(file_.IndexPageNumber().Key());
}

std::string SourceFilePrintSource::Directory() const {
    return file_.Directory();
}

// The reset comes first, so false releases the hold and a second true replaces it.
void SourceFilePrintSource::SetBeingPrinted(bool on) {
    printing_.reset();
    if (on)
        printing_.emplace(file_.Context());
}

} // namespace marlinde
