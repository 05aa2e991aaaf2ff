// Scheduling on worker threads gives what one ScheduleFile after the other
// gives. Built on its own as well, under ThreadSanitizer (see the README).

#include "overview/OverviewHarness.h"

#include "engine/PaginationWorkers.h"
#include "engine/ZPageIterator.h"
#include "engine/ZSourceFile.h"
#include "overview/DirectoryPreview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace marlinde::test {
namespace {

// Every file of a directory, in list order, whatever its extension.
std::vector<ZFileEntry> Listing(const std::string& path) {
    std::vector<ZFileEntry> entries;
    ZFileEntry::SearchDirectory(path, kAttrReadOnly | kAttrArchive, entries);
    std::erase_if(entries, [](const ZFileEntry& e) {
        return e.Text() == "marlinde.tta" || e.Text() == "autosave.tta";
    });
    std::stable_sort(entries.begin(), entries.end(), [](const ZFileEntry& a, const ZFileEntry& b) {
        return FileListLess(a, b, false);
    });
    return entries;
}

std::vector<ZFileEntry> Listing(OverviewHarness& h) {
    return Listing(h.current->Path());
}

// What scheduling told and asked, one line each, in order.
std::vector<std::string> ScheduleAll(OverviewHarness& h, PaginationWorkers* workers,
                                     const std::vector<ZFileEntry>& entries,
                                     DirectoryPreview* preview = nullptr) {
    std::vector<std::string> seen;
    h.prompts.Clear();
    h.overview->ScheduleFiles(
        entries, workers,
        [&](const ZFileEntry& entry, ScheduleResult result, ZScheduledFile* file) {
            std::string line = entry.Text() + " " + std::to_string(static_cast<int>(result));
            for (const auto& q : h.prompts.questions())
                line += " asked " + std::to_string(q.messageId) + ":" + q.arg1;
            for (const auto& q : h.prompts.categoryQuestions())
                line += " category " + q.extension;
            h.prompts.Clear();
            if (file) {
                ZSourceFile& source = *file->source;
                line += " " + source.FormatSelection(kPagesToPrint) + " " +
                        std::to_string(source.RecordCount()) + " " +
                        std::to_string(source.CodeLines()) + "/" +
                        std::to_string(source.CommentLines()) + " " + source.FileState();
                auto pages = source.PageIterator(kAllPages);
                for (const PageEntry* p = pages->Next(nullptr); p; p = pages->Next(p))
                    line += " " + std::to_string(p->page) + ":" + std::to_string(p->signature);
            }
            seen.push_back(line);
            return true;
        },
        preview);
    return seen;
}

std::vector<std::string> ScheduleAll(OverviewHarness& h, PaginationWorkers* workers) {
    return ScheduleAll(h, workers, Listing(h));
}

TEST(ScheduleFiles, WorkersGiveWhatOneFileAfterTheOtherGives) {
    OverviewHarness h;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        h.Write("src/c" + n + ".c",
                OverviewHarness::CSource(20 + 37 * i, {{5, "/** Topic " + n + " */"},
                                                       {90, "/**/"},
                                                       {140, "/** !Group " + n + " */"}}));
        h.Write("src/p" + n + ".pas", "{ unit " + n + " }\nbegin\n  x := " + n + ";\nend.\n");
        h.Write("src/t" + n + ".txt",
                std::string(static_cast<std::size_t>(i) + 1, '\n') + "text\n");
    }
    h.Write("src/binary.c", std::string("int x;\0\1\2 more\n", 16));
    h.Write("src/empty.c", "");
    h.Write("src/blank.c", "\n\n\n");
    h.Write("src/odd.xyz", "what is it?\n");       // asks for its category, which is cancelled
    h.prompts.SetDefaultAnswer(PromptAnswer::Yes); // the binary file as a precis

    // Some files printed before, some of them changed since.
    h.current->Set(h.Path("src"));
    for (int i = 0; i < 40; i += 3)
        ASSERT_EQ(h.overview->ScheduleFile(h.Entry("c" + std::to_string(i) + ".c")),
                  ScheduleResult::Scheduled);
    ASSERT_EQ(UpdateSchedule(h.overview->schedule(), h.Context()), CommandResult::Done);
    for (int i = 0; i < 40; i += 6)
        h.Write("src/c" + std::to_string(i) + ".c", OverviewHarness::CSource(30 + i), 10);

    const std::vector<std::string> one = ScheduleAll(h, nullptr);
    ASSERT_EQ(one.size(), 124u);
    h.overview->schedule().Clear();
    PaginationWorkers workers(4);
    const std::vector<std::string> four = ScheduleAll(h, &workers);
    EXPECT_EQ(four, one);
    EXPECT_EQ(h.overview->schedule().FileCount(), 121u); // all but empty, blank and odd

    // Already scheduled files are found, not made again (nothing is asked).
    const std::vector<std::string> again = ScheduleAll(h, &workers);
    EXPECT_EQ(again, ScheduleAll(h, nullptr));
    EXPECT_EQ(again[0].find("asked"), std::string::npos) << again[0];
    EXPECT_EQ(h.overview->schedule().FileCount(), 121u);
    h.overview->schedule().Clear();
}

// Directories looked at ahead of their turn (their files paginated on the
// workers while the directories before them are scheduled) give what each
// directory scheduled in its turn gives: a directory printed before, one
// whose file changed since, one with a file whose category is asked (the
// look ahead stops there, and the question comes in its turn), one whose
// telltale is damaged (read in its turn, where its message belongs).
TEST(ScheduleFiles, DirectoriesLookedAtAheadGiveWhatEachInTurnGives) {
    OverviewHarness h;
    std::vector<std::string> dirs;
    for (int d = 0; d < 8; ++d) {
        const std::string dir = "d" + std::to_string(d);
        dirs.push_back(h.Path(dir));
        h.Dir(dir);
        for (int i = 0; i < 3 + 5 * d; ++i)
            h.Write(dir + "/c" + std::to_string(i) + ".c",
                    OverviewHarness::CSource(10 + 53 * i + d, {{7, "/** Part " + dir + " */"}}));
    }
    h.Write("d3/odd.xyz", "what is it?\n");
    h.Write("d3/zz.c", OverviewHarness::CSource(40));
    h.current->Set(dirs[2]);
    for (int i = 0; i < 13; ++i)
        ASSERT_EQ(h.overview->ScheduleFile(h.Entry("c" + std::to_string(i) + ".c")),
                  ScheduleResult::Scheduled);
    ASSERT_EQ(UpdateSchedule(h.overview->schedule(), h.Context()), CommandResult::Done);
    h.overview->schedule().Clear();
    h.Write("d2/c4.c", OverviewHarness::CSource(99), 10);
    h.Write("d5/marlinde.tta", "not a telltale file");
    h.prompts.SetDefaultAnswer(PromptAnswer::Cancel);

    std::vector<std::string> inTurn;
    for (const std::string& dir : dirs) {
        h.prompts.Clear();
        h.current->Set(dir);
        inTurn.push_back("dir " + dir + " " + std::to_string(h.prompts.questions().size()));
        for (const std::string& line : ScheduleAll(h, nullptr))
            inTurn.push_back(line);
    }
    h.overview->schedule().Clear();
    // Other damaged bytes, so that the damage is told again.
    h.Write("d5/marlinde.tta", "not a telltale file either");

    PaginationWorkers workers(4);
    std::vector<std::unique_ptr<DirectoryPreview>> previews;
    for (const std::string& dir : dirs)
        previews.push_back(std::make_unique<DirectoryPreview>(
            *h.app, dir, workers, [&dir](ZOverview&, std::vector<ZFileEntry>& entries) {
                entries = Listing(dir);
                return 0;
            }));
    EXPECT_FALSE(previews[5]->Usable()); // its damage is reported in its turn
    std::vector<std::string> ahead;
    std::size_t taken = 0;
    for (std::size_t d = 0; d < dirs.size(); ++d) {
        DirectoryPreview* preview = previews[d].get();
        h.prompts.Clear();
        const bool adopt = preview && preview->Usable();
        if (adopt)
            h.current->Set(dirs[d], preview->TakeTelltale());
        else
            h.current->Set(dirs[d]);
        ahead.push_back("dir " + dirs[d] + " " + std::to_string(h.prompts.questions().size()));
        const std::vector<ZFileEntry> entries = adopt ? preview->Entries() : Listing(h);
        for (const std::string& line : ScheduleAll(h, &workers, entries, adopt ? preview : nullptr))
            ahead.push_back(line);
        if (adopt)
            taken += preview->Taken();
        // The directories after this one are still at work while a later
        // turn throws away what it did not take.
        if (d == 4)
            previews[6].reset();
    }
    // All but those of d5 (damaged), d6 (thrown away) and what follows the
    // question in d3 were paginated ahead.
    EXPECT_EQ(taken, 3u + 8 + 13 + 18 + 23 + 38);
    EXPECT_EQ(ahead.size(), inTurn.size());
    for (std::size_t i = 0; i < std::min(ahead.size(), inTurn.size()); ++i)
        ASSERT_EQ(ahead[i], inTurn[i]) << "line " << i;
    h.overview->schedule().Clear();
    previews.clear();
}

TEST(PaginationWorkers, RunGivesEveryItemOnceAndThreadsComeFromTheEnvironment) {
    PaginationWorkers workers(3);
    for (std::size_t n : {0u, 1u, 2u, 100u}) {
        std::vector<int> done(n, 0);
        workers.Run(n, [&](int worker, std::size_t i) {
            ASSERT_GE(worker, 0);
            ASSERT_LT(worker, 3);
            ++done[i];
        });
        EXPECT_EQ(std::count(done.begin(), done.end(), 1), static_cast<long>(n));
    }
    for (const auto& [text, want] :
         std::vector<std::pair<const char*, int>>{{"1", 1}, {"7", 7}, {"1024", 1024}}) {
        ::setenv("MARLINDE_THREADS", text, 1);
        EXPECT_EQ(PaginationWorkers::ThreadsWanted(), want) << text;
    }
    for (const char* text : {"0", "-2", "many", "4x", "100000"}) {
        ::setenv("MARLINDE_THREADS", text, 1);
        EXPECT_GE(PaginationWorkers::ThreadsWanted(), 1) << text;
        EXPECT_LE(PaginationWorkers::ThreadsWanted(), 1024) << text;
    }
    ::unsetenv("MARLINDE_THREADS");
}

TEST(PaginationWorkers, SubmittedBatchesSmallAndLargeAreAllDoneAndWaitedFor) {
    // Fewer items than workers wake only some of them: every item must still
    // be done, whichever way it is waited for.
    PaginationWorkers workers(4);
    std::vector<std::shared_ptr<PaginationWorkers::Batch>> batches;
    std::vector<std::vector<std::atomic<int>>> done;
    const std::vector<std::size_t> sizes = {1, 2, 3, 1, 40, 2, 7};
    done.reserve(sizes.size());
    for (std::size_t n : sizes) {
        done.emplace_back(n);
        auto& counts = done.back();
        batches.push_back(workers.Submit(n, [&counts](int, std::size_t i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ++counts[i];
        }));
    }
    batches[4]->Wait(39); // one item of a large batch
    EXPECT_EQ(done[4][39].load(), 1);
    batches[1]->WaitAll();
    for (std::size_t b = 0; b < sizes.size(); ++b) {
        batches[b]->WaitAll();
        EXPECT_EQ(batches[b]->Pending(), 0u) << b;
        for (std::size_t i = 0; i < sizes[b]; ++i)
            EXPECT_EQ(done[b][i].load(), 1) << b << " " << i;
    }
    // A batch given up midway ends with what was started.
    std::atomic<int> started{0};
    auto stopped = workers.Submit(1000, [&](int, std::size_t) {
        ++started;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    });
    stopped->Finish();
    const int atFinish = started.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(started.load(), atFinish);
}

} // namespace
} // namespace marlinde::test
