#pragma once

namespace marlinde {

class ZSchedule;
struct ZScheduledFile;

// Hears the schedule list change: what a window showing scheduled files
// implements. It may observe one schedule at a time and stops observing when
// it is destroyed, so a schedule never calls a window that is gone; a
// schedule destroyed first lets its files go (telling its observers) and then
// forgets them. An observer may start or stop observing while it is told,
// but changes no schedule then: it is told from inside the schedule's walks.
class ScheduleObserver {
public:
    ScheduleObserver() = default;
    explicit ScheduleObserver(ZSchedule& schedule) { Observe(schedule); }
    virtual ~ScheduleObserver();
    ScheduleObserver(const ScheduleObserver&) = delete;
    ScheduleObserver& operator=(const ScheduleObserver&) = delete;

    // Starts hearing `schedule` (and stops hearing the one before).
    void Observe(ZSchedule& schedule);
    void StopObserving();
    ZSchedule* observed() const { return schedule_; }

    // A file entered the schedule.
    virtual void FileAdded(ZScheduledFile&) {}
    // A file is about to leave the schedule; its source file is destroyed
    // right after, so whatever shows it lets go of it now.
    virtual void FileRemoving(ZScheduledFile&) {}
    // A scheduled file was paginated again; its display lays out anew.
    virtual void FileRepaginated(ZScheduledFile&) {}
    // The lists changed (files came or went, their order or their pages to
    // print): they are drawn anew.
    virtual void ListsChanged() {}

private:
    friend class ZSchedule;
    ZSchedule* schedule_ = nullptr;
};

} // namespace marlinde
