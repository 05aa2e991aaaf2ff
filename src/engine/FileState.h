#pragma once

#include "engine/TelltaleStatus.h"

#include <cstddef>
#include <string>

namespace marlinde {

// What the overview reports for a scheduled file with print selection
// `printSelection` and `toPrint` pages to print (the Scheduled… messages).
std::string ScheduledFileState(int printSelection, std::size_t toPrint);
// What it reports for a listed file by its print history.
std::string ListedFileState(TelltaleStatus status);

} // namespace marlinde
