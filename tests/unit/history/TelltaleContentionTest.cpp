/*
 * Forks processes that write the same history file at once and checks that no record gets lost.
 * The first child stops halfway through a write and reports this over a pipe; only then do the
 * writers start, and it is killed while they run. Writers answer prompts with a retry and report
 * failure through their exit status, which the parent collects under a time limit. Afterwards the
 * parent reads the file twice, once as a raw image and once through a fresh history.
 */
#include "TelltaleTestSupport.h"

#include "history/TelltaleImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace marlinde {
namespace {

using namespace marlinde::testing;

constexpr int kWriters = 8;
constexpr int kFilesEach = 200;
// Has to divide kFilesEach, since a writer leaves its loop without a last write. 200 files at 10
// per write make 20 writes per writer and 160 in all.
constexpr int kRecordsPerWrite = 10;

// Writer 3 and file 7 give w3_007.c. The writer number keeps the names of different writers apart,
// so no two of them record the same file.
std::string FileName(int writer, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "w%d_%03d.c", writer, i);
    return name;
}

// Exit statuses of a writer child, so that a failure says which step failed.
constexpr int kWriteFailed = 2;
constexpr int kTerminated = 3;
constexpr int kThrew = 4;

// Records this writer's files in batches; 0 when every write succeeded.
int RunWriter(const std::string& dir, int writer) {
    History h(dir);
    h.prompts.fallback = PromptAnswer::Retry;
    // Gives the other processes 4 ms before the answer Retry goes back, so that a waiting writer
    // does not spin.
    h.prompts.onAsk = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(4)); };
    for (int i = 0; i < kFilesEach; ++i) {
        h.Print(FileName(writer, i), Pages({1, 2}), Pages({1, 2}));
        if ((i + 1) % kRecordsPerWrite == 0) {
            if (const int result = h.telltale.Write(); result != 0) {
                std::fprintf(stderr, "writer %d: write after file %d gave message %d\n", writer, i,
                             result);
                return kWriteFailed;
            }
        }
        if (h.terminated != 0) {
            std::fprintf(stderr, "writer %d: terminated (%d) at file %d\n", writer, h.terminated,
                         i);
            return kTerminated;
        }
    }
    return 0;
}

// Blocks forever in the middle of writing, the lock held.
class StuckLayer : public TelltaleFileLayer {
public:
    explicit StuckLayer(int signalFd) : signalFd_(signalFd) {}
    // Half of the data is written before the byte goes to the pipe, so a parent that has read the
    // byte knows the write is under way. pause returns after a handled signal, hence the loop
    // around it.
    int Write(int fd, const uint8_t* data, std::size_t size) override {
        TelltaleFileLayer::Write(fd, data, size / 2);
        if (::write(signalFd_, "x", 1) != 1)
            std::_Exit(2);
        for (;;)
            ::pause();
    }

private:
    int signalFd_;
};

// The child's exit status is what `body` returns.
template <class Body>
pid_t Spawn(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = kThrew;
        try {
            status = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child %d threw: %s\n", static_cast<int>(::getpid()), e.what());
        } catch (...) {
            std::fprintf(stderr, "child %d threw\n", static_cast<int>(::getpid()));
        }
        // Leaves at once: the child's copies of the parent's objects, such as dir, are not
        // destroyed, and it does not run on into the rest of the tests. The messages above still
        // appear, because stderr is unbuffered.
        std::_Exit(status);
    }
    return pid;
}

// Waits for the children, killing them all when the deadline passes; empty
// when all exited with 0, else what became of each that did not.
std::string WaitAll(std::vector<pid_t> pids, std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    std::string failures;
    const auto note = [&](std::size_t child, const std::string& what) {
        failures += "child " + std::to_string(child) + ": " + what + "\n";
    };
    std::vector<bool> running(pids.size(), true);
    for (std::size_t left = pids.size(); left > 0;) {
        int status = 0;
        // Reaps any child, and the status of one that is not in pids would be dropped; the caller
        // therefore collects the stuck child itself beforehand.
        const pid_t done = ::waitpid(-1, &status, WNOHANG);
        const auto it = std::find(pids.begin(), pids.end(), done);
        if (done > 0 && it != pids.end()) {
            const auto child = static_cast<std::size_t>(it - pids.begin());
            running[child] = false;
            --left;
            if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                note(child, "exited with status " + std::to_string(WEXITSTATUS(status)));
            else if (WIFSIGNALED(status))
                note(child, "died by signal " + std::to_string(WTERMSIG(status)));
            continue;
        }
        if (std::chrono::steady_clock::now() > start + limit) {
            for (std::size_t child = 0; child < pids.size(); ++child) {
                // Children already reaped must not be signalled, because the system may have given
                // their pid to another process.
                if (running[child]) {
                    ::kill(pids[child], SIGKILL);
                    ::waitpid(pids[child], nullptr, 0);
                    note(child, "still running after " + std::to_string(limit.count()) + " s");
                }
            }
            return failures;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return failures;
}

TEST(TelltaleContention, EightWritersLoseNoRecordAndADeadHolderBlocksNobody) {
    TempDir dir;
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kFilesEach; ++i)
            Touch(dir / FileName(w, i));
    Touch(dir / "stuck.c");

    // A first Marlinde takes the lock and dies in the middle of its write.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t stuck = Spawn([&] {
        StuckLayer layer(pipeFds[1]);
        History h(dir.path(), &layer);
        h.Print("stuck.c", Pages({1}), Pages({1}));
        h.telltale.Write();
        return 1;
    });
    char byte = 0;
    // Blocks until the stuck child is halfway through its write, so no writer can get to the file
    // before it.
    ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);

    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.push_back(Spawn([&, w] { return RunWriter(dir.path(), w); }));
    // Leaves the writers about 100 ms to run into the lock while its holder is still alive.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(stuck, SIGKILL);
    ::waitpid(stuck, nullptr, 0);

    const auto started = std::chrono::steady_clock::now();
    const std::string failures = WaitAll(writers, std::chrono::seconds(120));
    ASSERT_EQ(failures, "") << "after "
                            << std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::steady_clock::now() - started)
                                   .count()
                            << " s";

    TelltaleImage image;
    image.Parse(ReadBytes(dir / "marlinde.tta"));
    EXPECT_FALSE(image.damaged());
    // 8 writers with 200 files each make 1600; a record from the unfinished write would make it
    // 1601.
    EXPECT_EQ(image.records().size(), static_cast<std::size_t>(kWriters * kFilesEach));
    History h(dir.path());
    for (int w = 0; w < kWriters; ++w)
        for (int i = 0; i < kFilesEach; ++i)
            ASSERT_EQ(h.telltale.Status(h.Entry(FileName(w, i))), TelltaleStatus::Unchanged)
                << FileName(w, i);
    EXPECT_EQ(h.telltale.Status(h.Entry("stuck.c")), TelltaleStatus::NeverPrinted);
}

} // namespace
} // namespace marlinde
