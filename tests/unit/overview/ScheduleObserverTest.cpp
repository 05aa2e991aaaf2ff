#include "overview/OverviewHarness.h"

#include "engine/ZSourceFile.h"
#include "overview/ScheduleObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace marlinde::test {
namespace {

// Logs every event and keeps what an editing window keeps: the source files
// it shows. Each event reads every file it still holds, so a file destroyed
// before its removal was told is read after its end (the sanitizer build
// reports it) and shows as unknown here.
class RecordingObserver : public ScheduleObserver {
public:
    using ScheduleObserver::ScheduleObserver;

    void FileAdded(ZScheduledFile& file) override {
        Touch("added", file);
        held_.insert(file.source.get());
    }
    void FileRemoving(ZScheduledFile& file) override {
        Touch("removing", file);
        held_.erase(file.source.get());
    }
    void FileRepaginated(ZScheduledFile& file) override { Touch("repaginated", file); }
    void ListsChanged() override {
        ReadHeld();
        log.push_back("lists");
    }

    // The log since the last call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::size_t held() const { return held_.size(); }

    std::vector<std::string> log;
    bool sawEveryAddition = true; // false for one that started late

private:
    void Touch(const char* event, ZScheduledFile& file) {
        ReadHeld();
        log.push_back(std::string(event) + " " + file.entry.Text());
        ASSERT_TRUE(file.source);
        if (std::string(event) != "added" && sawEveryAddition) {
            EXPECT_TRUE(held_.count(file.source.get())) << event << " of an unknown file";
        }
        EXPECT_FALSE(file.source->Name().empty());
    }
    void ReadHeld() const {
        for (const ZSourceFile* source : held_)
            EXPECT_FALSE(source->Name().empty());
    }

    std::set<const ZSourceFile*> held_;
};

using Log = std::vector<std::string>;

TEST(ScheduleObserver, TwoObserversHearEveryChangeInOrderAndNeverADestroyedFile) {
    OverviewHarness h;
    h.Dir("lib");
    h.Write("src/a.c", OverviewHarness::CSource(10));
    h.Write("src/b.c", OverviewHarness::CSource(10));
    h.Write("src/gone.c", "int g;\n");
    h.Write("lib/c.c", OverviewHarness::CSource(10));
    ZSchedule& schedule = h.overview->schedule();
    RecordingObserver first(schedule);
    auto second = std::make_unique<RecordingObserver>(schedule);
    auto both = [&](const Log& expected, const char* step) {
        EXPECT_EQ(first.Take(), expected) << step;
        EXPECT_EQ(second->Take(), expected) << step;
    };

    // Scheduling; a file that cannot be paginated comes and goes at once.
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    ASSERT_EQ(h.Schedule("src", "b.c"), 0);
    ASSERT_EQ(h.Schedule("lib", "c.c"), 0);
    h.current->Set(h.Path("src"));
    const ZFileEntry gone = h.Entry("gone.c");
    std::filesystem::remove(h.Path("src/gone.c"));
    EXPECT_NE(h.overview->ScheduleFile(gone), ScheduleResult::Scheduled);
    both({"added a.c", "lists", "added b.c", "lists", "added c.c", "lists", "added gone.c", "lists",
          "removing gone.c", "lists"},
         "schedule");

    // Revalidation: an edited file is paginated again, a deleted one leaves.
    h.Write("src/b.c", OverviewHarness::CSource(12), 10);
    std::filesystem::remove(h.Path("lib/c.c"));
    EXPECT_TRUE(h.overview->RevalidateSchedule());
    both({"repaginated b.c", "removing c.c", "lists", "lists", "lists"}, "revalidation");

    // Update and print record the files, which then leave the schedule.
    ASSERT_EQ(UpdateSchedule(schedule, h.Context()), CommandResult::Done);
    both({"removing a.c", "removing b.c", "lists"}, "update");
    EXPECT_EQ(first.held(), 0u);
    h.Write("src/a.c", OverviewHarness::CSource(11), 5);
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    FakePrinter printer;
    ASSERT_EQ(PrintSchedule(schedule, printer, h.Context()), CommandResult::Done);
    both({"added a.c", "lists", "removing a.c", "lists"}, "print");

    // The fallback puts back a telltale file; the schedule is not touched.
    ASSERT_EQ(FallbackTelltale(h.Context()), CommandResult::Done);
    both({}, "fallback");

    // Removal; an observer destroyed stops hearing, the other goes on.
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    ASSERT_EQ(h.Schedule("src", "b.c"), 0);
    both({"added a.c", "lists", "added b.c", "lists"}, "schedule again");
    h.overview->RemoveScheduled(schedule.EntryOf(*h.Scheduled("src", "a.c")));
    both({"removing a.c", "lists"}, "remove a file");
    second.reset();
    h.overview->RemoveScheduled(schedule.First());
    EXPECT_EQ(first.Take(), (Log{"removing b.c", "lists"})) << "remove a directory";

    // A schedule that goes first lets its files go, telling the observer,
    // and forgets it.
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    first.Take();
    h.overview.reset();
    EXPECT_EQ(first.Take(), (Log{"removing a.c", "lists"}));
    EXPECT_EQ(first.observed(), nullptr);
    EXPECT_EQ(first.held(), 0u);
}

// An observer that stops observing while it is told, and one that starts
// then, change nothing for the others of that event.
TEST(ScheduleObserver, ObserversMayComeAndGoWhileTheyAreTold) {
    OverviewHarness h;
    h.Write("src/a.c", "int a;\n");
    ZSchedule& schedule = h.overview->schedule();
    struct Leaving : ScheduleObserver {
        using ScheduleObserver::ScheduleObserver;
        void ListsChanged() override {
            ++heard;
            StopObserving();
            late.Observe(*observed_);
        }
        ZSchedule* observed_ = nullptr;
        RecordingObserver late;
        int heard = 0;
    };
    Leaving leaving(schedule);
    leaving.observed_ = &schedule;
    leaving.late.sawEveryAddition = false;
    RecordingObserver after(schedule);
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    EXPECT_EQ(leaving.heard, 1);
    EXPECT_EQ(after.Take(), (Log{"added a.c", "lists"}));
    EXPECT_EQ(leaving.late.Take(), Log{}); // joined after the event was told
    h.overview->RemoveScheduled(schedule.First());
    EXPECT_EQ(leaving.heard, 1);
    EXPECT_EQ(leaving.late.Take(), (Log{"removing a.c", "lists"}));
    EXPECT_EQ(after.Take(), (Log{"removing a.c", "lists"}));
}

} // namespace
} // namespace marlinde::test
