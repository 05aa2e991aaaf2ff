/*
 * Turns a text file into fixed-size pages and walks them with a cursor. Load cuts the bytes into
 * rows_ and groups these into pages_; the other methods only read both, so it must succeed before
 * a page is asked for. Display lines run over the whole file, each page taking one page-break line
 * and then its rows. DisplayLineOfPage and SeekDisplayLine set the cursor (page_, row_,
 * segmentDone_), and NextDisplaySegment and the current-page methods answer from it.
 */
#include "print/PlainTextPrintSource.h"

#include "print/PrintText.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace marlinde {

namespace {

// Returned for a page or line outside the file; the cursor then stays where it was.
constexpr unsigned kNoLine = 65535;

std::string LowerCase(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

PlainTextPrintSource::PlainTextPrintSource(std::string path, int lineWidth, int linesPerPage,
                                           int tabSetting)
    : path_(std::move(path)), lineWidth_(lineWidth), linesPerPage_(linesPerPage),
      tabSetting_(tabSetting) {
    // "src/Main.C" gives directory "src", name "main.c" and display name ".C file"; a path without
    // a slash gets directory ".".
    const auto slash = path_.rfind('/');
    name_ = LowerCase(slash == std::string::npos ? path_ : path_.substr(slash + 1));
    directory_ = slash == std::string::npos ? std::string(".") : path_.substr(0, slash);
    const auto dot = name_.rfind('.');
    displayName_ = "." + UpperCase(dot == std::string::npos ? "" : name_.substr(dot + 1)) + " file";
}

bool PlainTextPrintSource::Load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return false;
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (in.bad())
        return false;
    // A failed stat does not fail the load; time_ merely keeps its value.
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0)
        time_ = st.st_mtime;

    const std::size_t width = static_cast<std::size_t>(std::max(1, lineWidth_));
    const std::size_t tab = static_cast<std::size_t>(std::max(1, tabSetting_));
    rows_.clear();
    unsigned sourceLine = 0;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line;
        // Tabs fill up to the next stop: with a setting of 4, a tab after "ab" adds two spaces,
        // after "abcd" four. Other control bytes are dropped, among them the carriage return of a
        // CR LF ending.
        for (std::size_t i = start; i < end; ++i) {
            const char c = content[i];
            if (c == '\t')
                line.append(tab - line.size() % tab, ' ');
            else if (static_cast<unsigned char>(c) >= 32 || c < 0)
                line += c;
        }
        ++sourceLine;
        // Long lines go on as further rows of the same source line.
        std::size_t at = 0;
        // The body runs once even for an empty line, which so keeps a row of its own. At width 10,
        // 25 bytes give rows of 10, 10 and 5, and 20 bytes give exactly two.
        do {
            rows_.push_back(Row{line.substr(at, width), sourceLine});
            at += width;
        } while (at < line.size());
        start = end + 1;
    }

    pages_.clear();
    perPage_ = static_cast<std::size_t>(std::max(1, linesPerPage_));
    for (std::size_t first = 0; first < rows_.size(); first += perPage_)
        pages_.push_back(Page{first, std::min(perPage_, rows_.size() - first)});
    // An empty file still has one page without rows, so page_ 0 is a valid index.
    if (pages_.empty())
        pages_.push_back(Page{0, 0});
    return true;
}

std::vector<std::uint32_t> PlainTextPrintSource::PagesToPrint() {
    std::vector<std::uint32_t> pages;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages.push_back(static_cast<std::uint32_t>(i + 1) << 16);
    return pages;
}

unsigned PlainTextPrintSource::DisplayLineOfPage(std::uint32_t page) {
    const std::size_t major = page >> 16;
    // With a minor number the search goes on to the next whole page: 2.0 gives index 1, 2.1 gives
    // index 2, which is page 3.
    const std::size_t index = (page & 0xFFFFu) != 0 ? major : (major == 0 ? 0 : major - 1);
    if (index >= pages_.size())
        return kNoLine;
    page_ = index;
    row_ = 0;
    segmentDone_ = false;
    // firstRow is index * perPage_, so the sum is index * (perPage_ + 1), the inverse of Locate.
    return static_cast<unsigned>(pages_[index].firstRow + index);
}

unsigned PlainTextPrintSource::DisplayLinesOfCurrentPage() {
    return static_cast<unsigned>(pages_[page_].rows + 1);
}

bool PlainTextPrintSource::Locate(unsigned line, std::size_t& page, std::size_t& row) const {
    // Every page but the last holds perPage_ rows after its page-break line.
    const std::size_t stride = perPage_ + 1;
    page = line / stride;
    row = line % stride;
    return page < pages_.size() && row <= pages_[page].rows;
}

unsigned PlainTextPrintSource::SeekDisplayLine(unsigned line) {
    std::size_t page = 0, row = 0;
    if (!Locate(line, page, row))
        return kNoLine;
    page_ = page;
    row_ = row;
    segmentDone_ = false;
    return line;
}

// A line is handed out whole by the first call; later calls return the same kind with an empty
// segment until the cursor is set again.
int PlainTextPrintSource::NextDisplaySegment(std::string& segment) {
    segment.clear();
    const bool first = !segmentDone_;
    segmentDone_ = true;
    if (row_ == 0) {
        if (first)
            segment = directory_;
        return kDrawPageBreak;
    }
    const Row& row = rows_[pages_[page_].firstRow + row_ - 1];
    if (row.text.empty())
        return kDrawBlank;
    if (first)
        segment = row.text;
    return kDrawNormal;
}

// Leaves the cursor alone. Page-break lines and lines outside the file give 0; all rows of a
// wrapped line give the same number.
unsigned PlainTextPrintSource::SourceLineNumber(unsigned line) {
    std::size_t page = 0, row = 0;
    if (!Locate(line, page, row) || row == 0)
        return 0;
    return rows_[pages_[page].firstRow + row - 1].sourceLine;
}

std::uint32_t PlainTextPrintSource::CurrentPageNumber() {
    return static_cast<std::uint32_t>(page_ + 1) << 16;
}

} // namespace marlinde
