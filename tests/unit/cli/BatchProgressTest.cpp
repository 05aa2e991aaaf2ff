#include "cli/BatchProgress.h"

#include <gtest/gtest.h>

namespace marlinde {
namespace {

// A Ctrl+C before the first page (while a question or pagination runs) must
// still stop the job once its progress opens.
TEST(BatchProgress, ACtrlCBeforeTheFirstPageStaysPending) {
    BatchProgress progress(stderr, false, 3);
    EXPECT_FALSE(progress.Cancelled());
    progress.Cancel();
    progress.Open();
    EXPECT_TRUE(progress.Cancelled());
}

} // namespace
} // namespace marlinde
