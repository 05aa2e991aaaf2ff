/*
 * Adds up a schedule's counters in one walk over its directories and files, and turns such counts
 * into text. The sums are a snapshot: a caller computes them again after the schedule changes.
 * StatisticsFields gives label and value pairs in display order, while the two count texts serve
 * the prompts.
 */
#include "overview/ScheduleStatistics.h"

#include "overview/SourceFileFacts.h"
#include "overview/ZSchedule.h"

namespace marlinde {

// For example, a file of 5 pages with none to print and one of 8 with 3 to print, both in a
// read-only directory, give 13 total pages, 1 file and 3 pages to print, and 0 for both writable
// counters.
ScheduleStatistics ComputeScheduleStatistics(const ZSchedule& schedule) {
    ScheduleStatistics s;
    for (const auto& dir : schedule.Directories()) {
        for (const auto& file : dir->files) {
            const std::uint32_t pages = ScheduledPageCount(*file);
            const std::uint32_t toPrint = ScheduledPagesToPrint(*file);
            ++s.filesInSchedule;
            s.totalPages += pages;
            if (toPrint > 0) {
                ++s.filesToPrint;
                s.pagesToPrint += toPrint;
                if (dir->writable) {
                    ++s.writableFilesToPrint;
                    s.writablePagesToPrint += toPrint;
                }
                // Borrowed from the schedule: the pointer holds only while that file stays
                // scheduled.
                if (!s.firstFileToPrint)
                    s.firstFileToPrint = file.get();
            }
            // From here on files with nothing to print count too.
            s.softPageBreaks += ScheduledSoftBreaks(*file);
            s.codeLines += ScheduledCodeLines(*file);
            s.commentLines += ScheduledCommentLines(*file);
            s.paginationTime += ScheduledPaginationTime(*file);
        }
    }
    return s;
}

std::vector<std::pair<std::string, std::string>> StatisticsFields(const ScheduleStatistics& s,
                                                                  std::size_t areas) {
    auto n = [](std::uint64_t v) { return std::to_string(v); };
    // Each area counts as 16K, so 3 areas show as "48K".
    return {
        {"Files in schedule", n(s.filesInSchedule)},
        {"Files to print", n(s.filesToPrint)},
        {"Total pages", n(s.totalPages)},
        {"Pages to print", n(s.pagesToPrint)},
        {"Lines of code", n(s.codeLines)},
        {"Soft page breaks", n(s.softPageBreaks)},
        {"Comment lines", n(s.commentLines)},
        {"Pagination time ", n(s.paginationTime) + "ms"},
        // Summed in 32 bits like the counters themselves.
        {"Code+Comments", n(static_cast<std::uint32_t>(s.codeLines + s.commentLines))},
        {"Pagination area size", n(16 * static_cast<std::uint64_t>(areas)) + "K"},
    };
}

namespace {

std::string CountText(std::uint64_t n, const char* noun) {
    std::string text = std::to_string(n) + " " + noun;
    // Zero takes the plural: "0 pages", "1 page", "2 pages".
    if (n != 1)
        text += 's';
    return text;
}

} // namespace

std::string PageCountText(std::uint64_t n) {
    return CountText(n, "page");
}

std::string SoftBreakCountText(std::uint64_t n) {
    return CountText(n, "soft page break");
}

} // namespace marlinde
