#pragma once

#include "app/MessageId.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace marlinde {

class ZSchedule;
class ZSourceFile;
struct PaginationContext;
struct ZScheduledFile;

// Soft-page navigation, one for the application: whether the user is walking
// the soft page breaks of the scheduled files, and the walk's steps from file
// to file in schedule order. The windows open what a step names; the state
// and the order are decided here.
class SoftPageWalk {
public:
    // The navigation state.
    static constexpr int kOff = 0;       // reporting is off, or no soft page break anywhere
    static constexpr int kAvailable = 1; // some scheduled file has soft page breaks
    static constexpr int kWalking = 2;   // a walk across the files is under way

    enum class Direction { kForward, kBackward };

    // Where a step of the walk leads.
    struct Step {
        ZScheduledFile* file = nullptr; // the file to open, or none
        std::uint32_t line = 0;         // the display line of its soft page break
        // At the end (or the start) of the list: the message for the status
        // line; the walk is over. 0 with no file: nothing to do.
        int message = 0;
    };

    SoftPageWalk(const ZSchedule& schedule, const PaginationContext& pagination);

    // The state for this Report Soft Page Breaks setting. A walk whose soft
    // page breaks are all gone ends here.
    int State(bool reportSoft);
    static int StateOf(bool reportSoft, bool walking, long total);
    bool walking() const { return walking_; }
    // Soft page breaks in all paginated files.
    long total() const;

    // The application's Next Soft Page: a walk forward from the beginning of
    // the schedule.
    Step Start();
    // Next or Previous Soft Page past the last soft page break of `from`:
    // the next scheduled file in that direction that has soft page breaks,
    // opened at its first one (forward) or its last one (backward).
    Step Continue(const ZSourceFile& from, Direction direction);
    void End() { walking_ = false; }

private:
    // The scheduled files in schedule order (directory entries left out).
    std::vector<ZScheduledFile*> Files() const;
    Step StepFrom(const std::vector<ZScheduledFile*>& files, std::size_t next, Direction direction);

    const ZSchedule& schedule_;
    const PaginationContext& pagination_;
    bool walking_ = false;
};

} // namespace marlinde
