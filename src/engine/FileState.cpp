/*
 * Turns print selections and telltale statuses into message text; the wording for one page is
 * separate because the verb or noun changes with the count.
 */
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
            return FormatMessage(MessageId::ScheduledChangedPages, "one page requires");
        // The buffer has room for the largest 64-bit count: 20 digits, 14 characters of text and
        // the NUL make 35 of 40.
        std::snprintf(count, sizeof count, "%zu pages require", toPrint);
        return FormatMessage(MessageId::ScheduledChangedPages, count);
    case kManualPages:
        if (toPrint == 1)
            return FormatMessage(MessageId::ScheduledSelectedPages, "one page");
        std::snprintf(count, sizeof count, "%zu pages", toPrint);
        return FormatMessage(MessageId::ScheduledSelectedPages, count);
    default:
        return FormatMessage(MessageId::ScheduledNothingChanged);
    }
}

std::string ListedFileState(int telltaleStatus) {
    switch (telltaleStatus) {
    case 10:
        return FormatMessage(MessageId::NothingChanged);
    case 11:
        return FormatMessage(MessageId::UpdatedSincePrint);
    // Status 12 lands here, and so does any value other than 10 and 11.
    default:
        return FormatMessage(MessageId::NeverPrinted);
    }
}

} // namespace marlinde
