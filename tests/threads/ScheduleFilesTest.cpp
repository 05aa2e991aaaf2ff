// Scheduling on worker threads gives what one ScheduleFile after the other
// gives. Built on its own as well, under ThreadSanitizer (see the README).

#include "overview/OverviewHarness.h"

#include "engine/PaginationWorkers.h"
#include "engine/ZPageIterator.h"
#include "engine/ZSourceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace marlinde::test {
namespace {

// Every file of the current directory, in list order, whatever its extension.
std::vector<ZFileEntry> Listing(OverviewHarness& h) {
    std::vector<ZFileEntry> entries;
    ZFileEntry::SearchDirectory(h.current->Path(), kAttrReadOnly | kAttrArchive, entries);
    std::erase_if(entries, [](const ZFileEntry& e) {
        return e.Text() == "marlinde.tta" || e.Text() == "autosave.tta";
    });
    std::stable_sort(entries.begin(), entries.end(), [](const ZFileEntry& a, const ZFileEntry& b) {
        return FileListLess(a, b, false);
    });
    return entries;
}

// What scheduling told and asked, one line each, in order.
std::vector<std::string> ScheduleAll(OverviewHarness& h, PaginationWorkers* workers) {
    std::vector<std::string> seen;
    h.prompts.Clear();
    h.overview->ScheduleFiles(
        Listing(h), workers, [&](const ZFileEntry& entry, int result, ZScheduledFile* file) {
            std::string line = entry.Text() + " " + std::to_string(result);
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
        });
    return seen;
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
        ASSERT_EQ(h.overview->ScheduleFile(h.Entry("c" + std::to_string(i) + ".c")), 0);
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

} // namespace
} // namespace marlinde::test
