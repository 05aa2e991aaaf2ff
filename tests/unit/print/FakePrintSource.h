/*
 * Stands in for a paginated file, a progress window and a user answering prompts, so that a print
 * job can run without real files or windows. The fake source keeps one reading position (page_,
 * row_, segment_): DisplayLineOfPage moves the page, SeekDisplayLine moves to a page and row, and
 * NextDisplaySegment then hands out that row's pieces one by one. Display lines are counted
 * through all pages, due or not, and a page takes one line for its break plus one for each entry
 * in its lines. The other two fakes record what they are told and play back a scripted cancel or
 * answer.
 */
#pragma once

#include "print/PrintProgress.h"
#include "print/PrintSource.h"

#include "app/UserPrompts.h"
#include "engine/PageModel.h"

#include <string>
#include <utility>
#include <vector>

namespace marlinde::printtest {

// A paginated file in miniature: pages of display lines, each line a draw
// kind, its segments and the source line it shows.
struct FakeLine {
    int kind = kDrawNormal;
    std::vector<std::string> segments;
    unsigned sourceLine = 0;
    std::uint32_t indexTarget = 0; // an index line: the page it points at
};

struct FakePage {
    // The major number sits in the upper 16 bits and the minor in the lower 16, so 1 << 16 is page
    // 1 and (2 << 16 | 1) is page 2.1.
    std::uint32_t number = 1 << 16;
    std::string title;
    unsigned breakSourceLine = 0; // what the page-break line reports
    std::vector<FakeLine> lines;
    // A page that is not due is left out of PagesToPrint but still takes up display lines, so the
    // pages after it keep their positions.
    bool due = true;
    int breakKind = 0; // of the break starting the page
};

class FakePrintSource : public PrintSource {
public:
    std::string name = "a.c";
    std::string displayName = "C file";
    std::string directory = "/home/u/src";
    bool suppressHeader = false;
    unsigned contentsLines = 0;
    std::int64_t time = 0;
    int lineWidth = 80;
    int linesPerPage = 63;
    std::vector<FakePage> pages;
    std::vector<int> loadTextResults; // consumed one per call, then 0
    int loadTextCalls = 0;
    std::vector<bool> beingPrinted;

    static std::uint32_t Page(unsigned major, unsigned minor = 0) { return major << 16 | minor; }

    std::vector<std::uint32_t> PagesToPrint() override {
        std::vector<std::uint32_t> due;
        for (const auto& p : pages)
            if (p.due)
                due.push_back(p.number);
        return due;
    }
    unsigned DisplayLineOfPage(std::uint32_t page) override {
        unsigned line = 0;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].number >= page) {
                page_ = i;
                return line;
            }
            line += 1 + static_cast<unsigned>(pages[i].lines.size());
        }
        return kNoDisplayLine;
    }
    unsigned DisplayLinesOfCurrentPage() override {
        return 1 + static_cast<unsigned>(pages[page_].lines.size());
    }
    // A line past the end leaves the reading position where it was, because Locate writes its
    // results only when it finds the row.
    unsigned SeekDisplayLine(unsigned line) override {
        if (!Locate(line, page_, row_))
            return kNoDisplayLine;
        segment_ = 0;
        return line;
    }
    // Row 0 is the page break and gives the title as its single segment; row r shows lines[r - 1].
    // Past the last segment the text is empty while the kind stays the same, so a caller can read
    // on until it gets an empty piece.
    int NextDisplaySegment(std::string& segment) override {
        const FakePage& page = pages[page_];
        if (row_ == 0) {
            segment = segment_++ == 0 ? page.title : std::string();
            return kDrawPageBreak;
        }
        const FakeLine& line = page.lines[row_ - 1];
        segment = segment_ < line.segments.size() ? line.segments[segment_] : std::string();
        ++segment_;
        return line.kind;
    }
    int LoadText() override {
        ++loadTextCalls;
        if (loadTextResults.empty())
            return 0;
        const int r = loadTextResults.front();
        loadTextResults.erase(loadTextResults.begin());
        return r;
    }
    // Looks the line up in local variables, so asking for a number between two segments does not
    // disturb the reading position.
    unsigned SourceLineNumber(unsigned line) override {
        std::size_t p = 0, r = 0;
        if (!Locate(line, p, r))
            return 0;
        return r == 0 ? pages[p].breakSourceLine : pages[p].lines[r - 1].sourceLine;
    }
    unsigned ContentsLines() const override { return contentsLines; }
    std::uint32_t CurrentPageNumber() override { return pages[page_].number; }
    bool SuppressesHeader() const override { return suppressHeader; }
    std::string DisplayName() const override { return displayName; }
    std::string FileName() const override { return name; }
    std::int64_t LastWriteTime() const override { return time; }
    int LineWidth() const override { return lineWidth; }
    int LinesPerPage() const override { return linesPerPage; }
    void SetBeingPrinted(bool on) override { beingPrinted.push_back(on); }
    int CurrentPageBreakKind() override { return pages[page_].breakKind; }
    std::string CurrentPageTitle() override { return pages[page_].title; }
    // Depends on the row last sought. The page break at row 0 has no FakeLine behind it and so
    // points nowhere.
    std::uint32_t IndexPageNumber() override {
        return row_ == 0 ? 0 : pages[page_].lines[row_ - 1].indexTarget;
    }
    std::string Directory() const override { return directory; }

private:
    bool Locate(unsigned line, std::size_t& page, std::size_t& row) const {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::size_t n = 1 + pages[i].lines.size();
            if (line < n) {
                page = i;
                row = line;
                return true;
            }
            // Cannot wrap, because line is at least n once the test above has failed.
            line -= static_cast<unsigned>(n);
        }
        return false;
    }

    std::size_t page_ = 0;
    std::size_t row_ = 0;
    std::size_t segment_ = 0;
};

// A page of `count` code lines numbered from `firstSource`.
inline FakePage CodePage(std::uint32_t number, std::string title, unsigned firstSource,
                         int count = 3) {
    FakePage page{number, std::move(title), 0, {}, true};
    for (int i = 0; i < count; ++i)
        page.lines.push_back(
            FakeLine{kDrawNormal, {"line " + std::to_string(firstSource + i)}, firstSource + i});
    return page;
}

// Records the progress lines and presses Cancel when told to.
class FakeProgress : public PrintProgress {
public:
    std::vector<std::pair<std::string, std::string>> shown;
    int opened = 0;
    int closed = 0;
    bool cancelled = false;
    bool waitingCancel = false; // a Cancel click not yet handled

    // Clears an earlier cancel, so a test has to set cancelled after the job has opened the
    // window.
    void Open() override {
        ++opened;
        cancelled = false;
    }
    void Show(std::string_view a, std::string_view b) override {
        shown.emplace_back(std::string(a), std::string(b));
    }
    void Close() override { ++closed; }
    bool Cancelled() const override { return cancelled; }
    // A waiting click counts only once it is dispatched: the first call turns it into cancelled
    // and returns true, the next finds nothing waiting.
    bool DispatchWaitingEvent() override {
        if (!waitingCancel)
            return false;
        waitingCancel = false;
        cancelled = true;
        return true;
    }
};

// Answers with the given buttons in turn (Cancel when they run out) and
// remembers every message.
class FakePrompts : public UserPrompts {
public:
    std::vector<PromptAnswer> answers;
    std::vector<std::pair<int, std::string>> asked;

    // Keeps only the message number and the first argument; buttons, icon and second argument are
    // not recorded.
    PromptAnswer Ask(MessageId id, PromptButtons, PromptIcon, std::string_view a1,
                     std::string_view) override {
        asked.emplace_back(Id(id), std::string(a1));
        if (answers.empty())
            return PromptAnswer::Cancel;
        const PromptAnswer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    bool AskCategory(CategoryRequest&) override { return false; }
};

} // namespace marlinde::printtest
