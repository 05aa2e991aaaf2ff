#include "overview/ZSchedule.h"

#include "engine/ZSourceFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marlinde::test {
namespace {

ZFileEntry File(const std::string& name) {
    return ZFileEntry::FromName(name, true, 1);
}

// The schedule in walk order: "dir" for a directory, "dir/name" for a file.
std::vector<std::string> Walk(const ZSchedule& schedule) {
    std::vector<std::string> seen;
    for (ScheduleEntry e = schedule.First(); e; e = schedule.ScheduleNext(e))
        seen.push_back(e.IsDirectory() ? e.directory->path
                                       : e.directory->path + "/" + e.file->entry.Text());
    return seen;
}

TEST(ZSchedule, IndexFindsWalksAndRemovesInListOrderWhateverTheOrderOfAdding) {
    ZSchedule s;
    ZScheduleDirectory& b = s.MakeScheduleDirectory("/b", true);
    ZScheduleDirectory& a = s.MakeScheduleDirectory("/a", false);
    for (const char* name : {"m.c", "z.c", "a.c", "K.c", "long file name.c"})
        s.AddFile(b, File(name), nullptr, false);
    s.AddFile(a, File("x.c"), nullptr, false);
    EXPECT_EQ(Walk(s), (std::vector<std::string>{"/a", "/a/x.c", "/b", "/b/a.c", "/b/K.c",
                                                 "/b/long file name.c", "/b/m.c", "/b/z.c"}));

    // Found by name and key in its own directory only; EntryOf points back.
    ZScheduledFile* k = s.FindFile(b, File("K.c"));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->entry.Text(), "K.c");
    EXPECT_EQ(s.FindFile(b, File("k.c")), nullptr);
    EXPECT_EQ(s.FindFile(a, File("K.c")), nullptr);
    EXPECT_EQ(s.EntryOf(*k), (ScheduleEntry{&b, k}));

    // Removing a file in the middle keeps the walk and the lookups right.
    ZScheduledFile* longName = s.FindFile(b, File("long file name.c"));
    s.RemoveScheduled({&b, k});
    EXPECT_EQ(s.FindFile(b, File("K.c")), nullptr);
    EXPECT_EQ(s.ScheduleNext({&b, s.FindFile(b, File("a.c"))}), (ScheduleEntry{&b, longName}));
    // An entry that has left the schedule is no longer known.
    EXPECT_FALSE(s.ScheduleNext({&b, k}));
    s.RemoveScheduled({&b, k}); // nothing happens
    EXPECT_EQ(s.FileCount(), 5u);

    // Another order, then removal by a predicate over all directories: the
    // directory left empty goes, its count of writable ones too.
    s.ResortSchedule(true);
    EXPECT_EQ(s.ScheduleNext({&b, s.FindFile(b, File("z.c"))}), ScheduleEntry{});
    EXPECT_EQ(s.RemoveFilesIf([](const ZScheduledFile& f) {
        return f.entry.Text() == "x.c" || f.entry.Text() == "m.c";
    }),
              2u);
    EXPECT_EQ(Walk(s), (std::vector<std::string>{"/b", "/b/a.c", "/b/long file name.c", "/b/z.c"}));
    EXPECT_EQ(s.FindScheduleDirectory("/a"), nullptr);
    EXPECT_EQ(s.writableDirectories(), 1);
    EXPECT_EQ(s.EntryOf(*s.FindFile(b, File("z.c"))).file->entry.Text(), "z.c");

    s.RemoveScheduled({&b, nullptr});
    EXPECT_TRUE(s.Empty());
    EXPECT_FALSE(s.ScheduleNext({&b, nullptr})); // a directory gone is not looked at
}

TEST(ZSchedule, DirectoriesOrderWithoutCaseThenByLengthThenByBytes) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"/src/abc", "/src/abd", true},
        {"/src/abd", "/src/abc", false},
        {"/src/ABC", "/src/abd", true},
        {"/src/abd", "/src/ABC", false},
        {"/src/a_b", "/src/aB", true},
        {"/src/aB", "/src/a_b", false}, // '_' < 'b', not < 'B'
        {"/src", "/src/x", true},
        {"/src/x", "/src", false},
        {"/src/Abc", "/src/abc", true},
        {"/src/abc", "/src/Abc", false}, // same but for case
        {"/src/abc", "/src/abc", false},
        {"", "/", true},
        {"/usr/include/X11", "/usr/include/x11/extensions", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SchedulePathLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

} // namespace
} // namespace marlinde::test
