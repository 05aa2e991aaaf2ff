#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace marlinde {

class ZSchedule;
struct ZScheduledFile;

// Counts over the schedule list, recomputed on demand; the prompts of print
// and update and the Statistics dialog read them.
struct ScheduleStatistics {
    std::uint32_t filesInSchedule = 0;
    std::uint32_t totalPages = 0;
    std::uint32_t filesToPrint = 0;
    std::uint32_t pagesToPrint = 0;
    std::uint32_t writableFilesToPrint = 0;
    std::uint32_t writablePagesToPrint = 0;
    const ZScheduledFile* firstFileToPrint = nullptr;
    std::uint32_t softPageBreaks = 0;
    std::uint32_t codeLines = 0;
    std::uint32_t commentLines = 0;
    std::uint32_t paginationTime = 0; // milliseconds
};

// One pass over the schedule list in schedule order.
ScheduleStatistics ComputeScheduleStatistics(const ZSchedule& schedule);

// The ten label/value pairs of the Statistics dialog, in its order; `areas`
// is the number of 16-kilobyte areas the block allocator holds.
std::vector<std::pair<std::string, std::string>> StatisticsFields(const ScheduleStatistics& s,
                                                                  std::size_t areas);

// "1 page", "2 pages"; "1 soft page break", "3 soft page breaks".
std::string PageCountText(std::uint64_t n);
std::string SoftBreakCountText(std::uint64_t n);

} // namespace marlinde
