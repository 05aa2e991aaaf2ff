#include "OverviewHarness.h"

#include "engine/ZSourceFile.h"
#include "overview/SoftPageWalk.h"

namespace marlinde {
namespace {

using Direction = SoftPageWalk::Direction;

// Two directories in schedule order (lib before src): lib/a.c with soft
// page breaks before source lines 64 and 127 (63 lines a page), lib/b.c with
// none, src/c.c with one before line 64.
struct WalkBench {
    test::OverviewHarness h;
    ZScheduledFile* a = nullptr;
    ZScheduledFile* b = nullptr;
    ZScheduledFile* c = nullptr;

    WalkBench() {
        h.Dir("lib");
        h.Write("lib/a.c", test::OverviewHarness::CSource(150));
        h.Write("lib/b.c", test::OverviewHarness::CSource(10));
        h.Write("src/c.c", test::OverviewHarness::CSource(70));
        // Scheduled out of order: the walk goes by the schedule's order.
        EXPECT_EQ(h.Schedule("src", "c.c"), 0);
        EXPECT_EQ(h.Schedule("lib", "b.c"), 0);
        EXPECT_EQ(h.Schedule("lib", "a.c"), 0);
        a = h.Scheduled("lib", "a.c");
        b = h.Scheduled("lib", "b.c");
        c = h.Scheduled("src", "c.c");
    }
    SoftPageWalk& walk() { return h.overview->softPages(); }
};

// What a step shows: the file's name and the source line that follows the
// soft page break it lands on (0 when it is no soft page break's line).
std::pair<std::string, std::uint32_t> Landing(const SoftPageWalk::Step& step) {
    if (step.file == nullptr)
        return {"", 0};
    ZSourceFile& file = *step.file->source;
    file.SeekDisplayLine(step.line);
    if (file.PageBreakKind() != 0 || file.SourceLineNumber(step.line) != 0)
        return {step.file->entry.Text(), 0};
    return {step.file->entry.Text(), file.SourceLineNumber(step.line + 1)};
}

TEST(SoftPageWalk, VisitsTheScheduledFilesWithSoftBreaksInOrderBothWays) {
    WalkBench w;
    ASSERT_TRUE(w.a && w.b && w.c);
    EXPECT_EQ(w.walk().total(), 3);
    EXPECT_EQ(w.walk().State(true), SoftPageWalk::kAvailable);

    SoftPageWalk::Step step = w.walk().Start();
    EXPECT_EQ(Landing(step), (std::pair<std::string, std::uint32_t>{"a.c", 64}));
    EXPECT_EQ(w.walk().State(true), SoftPageWalk::kWalking);
    // b.c has none: the walk passes over it into the next directory.
    step = w.walk().Continue(*w.a->source, Direction::kForward);
    EXPECT_EQ(Landing(step), (std::pair<std::string, std::uint32_t>{"c.c", 64}));
    EXPECT_EQ(step.message, 0);
    step = w.walk().Continue(*w.c->source, Direction::kForward);
    EXPECT_EQ(step.file, nullptr);
    EXPECT_EQ(step.message, 1023);
    EXPECT_FALSE(w.walk().walking());
    EXPECT_EQ(w.walk().State(true), SoftPageWalk::kAvailable);

    // Backward lands on a file's last soft page break and ends at the start.
    w.walk().Start();
    step = w.walk().Continue(*w.c->source, Direction::kBackward);
    EXPECT_EQ(Landing(step), (std::pair<std::string, std::uint32_t>{"a.c", 127}));
    EXPECT_TRUE(w.walk().walking());
    step = w.walk().Continue(*w.b->source, Direction::kBackward);
    EXPECT_EQ(Landing(step), (std::pair<std::string, std::uint32_t>{"a.c", 127}));
    step = w.walk().Continue(*w.a->source, Direction::kBackward);
    EXPECT_EQ(step.file, nullptr);
    EXPECT_EQ(step.message, 1024);
    EXPECT_FALSE(w.walk().walking());
}

TEST(SoftPageWalk, StateFollowsTheSettingAndTheTotal) {
    WalkBench w;
    // Reporting off: no navigation, walking or not.
    EXPECT_EQ(w.walk().State(false), SoftPageWalk::kOff);
    w.walk().Start();
    EXPECT_EQ(w.walk().State(false), SoftPageWalk::kOff);
    EXPECT_EQ(w.walk().State(true), SoftPageWalk::kWalking);

    // The files with soft page breaks leave the schedule: the total drops to
    // 0 and the walk is over; a new one does not start.
    w.h.overview->RemoveScheduled(w.h.overview->schedule().EntryOf(*w.a));
    EXPECT_EQ(w.walk().State(true), SoftPageWalk::kWalking);
    w.h.overview->RemoveScheduled(w.h.overview->schedule().EntryOf(*w.c));
    EXPECT_EQ(w.walk().total(), 0);
    EXPECT_EQ(w.walk().State(true), SoftPageWalk::kOff);
    EXPECT_FALSE(w.walk().walking());
    const SoftPageWalk::Step step = w.walk().Start();
    EXPECT_EQ(step.file, nullptr);
    EXPECT_EQ(step.message, 0);
    EXPECT_FALSE(w.walk().walking());
}

} // namespace
} // namespace marlinde
