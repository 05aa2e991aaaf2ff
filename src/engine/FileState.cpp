/*
 * Picks a message by print selection or telltale status; for scheduled pages, a count phrase
 * worded for one or several fills it.
 */
#include "engine/FileState.h"

#include "app/Messages.h"
#include "engine/ZPageIterator.h"

#include <cstdio>

namespace marlinde {

std::string ScheduledFileState(int printSelection, std::size_t toPrint) {
    // Fits the longest phrase: 20 digits of a 64-bit count, 14 characters of text and the NUL make
    // 35.
    char count[40];
    switch (printSelection) {
    case kChangedPages:
        if (toPrint == 1)
            return FormatMessage(MessageId::ScheduledChangedPages, "one page requires");
        std::snprintf(count, sizeof count, "%zu pages require", toPrint);
        return FormatMessage(MessageId::ScheduledChangedPages, count);
    case kManualPages:
        if (toPrint == 1)
            return FormatMessage(MessageId::ScheduledSelectedPages, "one page");
        std::snprintf(count, sizeof count, "%zu pages", toPrint);
        return FormatMessage(MessageId::ScheduledSelectedPages, count);
    // Any other selection, kNothingToPrint included, ignores toPrint.
    default:
        return FormatMessage(MessageId::ScheduledNothingChanged);
    }
}

std::string ListedFileState(TelltaleStatus status) {
    switch (status) {
    case TelltaleStatus::Unchanged:
        return FormatMessage(MessageId::NothingChanged);
    case TelltaleStatus::Changed:
        return FormatMessage(MessageId::UpdatedSincePrint);
    case TelltaleStatus::NeverPrinted:
        break;
    }
    // Reached for NeverPrinted and for a value outside the enumerators, so every path returns
    // text.
    return FormatMessage(MessageId::NeverPrinted);
}

} // namespace marlinde
