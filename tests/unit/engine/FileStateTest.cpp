/*
 * Checks the sentence that tells a file's print state: for a scheduled file it follows from the
 * reason and the page count, for a listed one from its telltale status alone.
 */
#include "engine/FileState.h"
#include "app/Messages.h"
#include "engine/ZPageIterator.h"

#include <gtest/gtest.h>

namespace marlinde {
namespace {

TEST(FileStateTest, ReportsScheduledAndListedFiles) {
    EXPECT_EQ(ScheduledFileState(kNothingToPrint, 0), MessageText(1154));
    // Spelled out in full, so a change to the message's wording fails here; the other expectations
    // take their text from the message functions.
    EXPECT_EQ(ScheduledFileState(kChangedPages, 1),
              "This file is scheduled for printing; Marlinde has detected that one page requires "
              "printing.");
    EXPECT_EQ(ScheduledFileState(kChangedPages, 12), FormatMessage(1156, "12 pages require"));
    // Here only the count is filled in, without the verb that 1156 takes; 1 becomes "one page",
    // while 0 stays a digit with the plural.
    EXPECT_EQ(ScheduledFileState(kManualPages, 1), FormatMessage(1158, "one page"));
    EXPECT_EQ(ScheduledFileState(kManualPages, 0), FormatMessage(1158, "0 pages"));
    EXPECT_EQ(ListedFileState(TelltaleStatus::Unchanged), MessageText(1153));
    EXPECT_EQ(ListedFileState(TelltaleStatus::Changed), MessageText(1155));
    EXPECT_EQ(ListedFileState(TelltaleStatus::NeverPrinted), MessageText(1157));
}

} // namespace
} // namespace marlinde
