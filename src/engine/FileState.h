#pragma once

#include <cstddef>
#include <string>

namespace marlinde {

// What the overview reports for a scheduled file with print selection
// `printSelection` and `toPrint` pages to print (the Scheduled… messages).
std::string ScheduledFileState(int printSelection, std::size_t toPrint);
// What it reports for a listed file by its telltale status (10, 11, 12:
// NothingChanged, UpdatedSincePrint, NeverPrinted).
std::string ListedFileState(int telltaleStatus);

} // namespace marlinde
