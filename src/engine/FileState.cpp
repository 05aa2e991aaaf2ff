#include "engine/FileState.h"

#include "app/Messages.h"
#include "engine/ZPageIterator.h"

#include <cstdio>

namespace marlinde {

std::string ScheduledFileState(int printSelection, std::size_t toPrint) {
    char count[40];
    switch (printSelection) {
    case kChangedPages:
        if (toPrint == 1)
            return FormatMessage(1156, "one page requires");
        std::snprintf(count, sizeof count, "%zu pages require", toPrint);
        return FormatMessage(1156, count);
    case kManualPages:
        if (toPrint == 1)
            return FormatMessage(1158, "one page");
        std::snprintf(count, sizeof count, "%zu pages", toPrint);
        return FormatMessage(1158, count);
    default:
        return FormatMessage(1154);
    }
}

std::string ListedFileState(int telltaleStatus) {
    switch (telltaleStatus) {
    case 10:
        return FormatMessage(1153);
    case 11:
        return FormatMessage(1155);
    default:
        return FormatMessage(1157);
    }
}

} // namespace marlinde
