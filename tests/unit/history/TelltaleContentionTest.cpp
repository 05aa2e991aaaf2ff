#include "TelltaleTestSupport.h"

#include "history/TelltaleImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace marlinde {
namespace {

using namespace marlinde::testing;

constexpr int kWriters = 8;
constexpr int kFilesEach = 200;
constexpr int kRecordsPerWrite = 10;

std::string FileName(int writer, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "w%d_%03d.c", writer, i);
    return name;
}

// Records this writer's files in batches; true when every write succeeded.
bool RunWriter(const std::string& dir, int writer) {
    History h(dir);
    h.prompts.fallback = PromptAnswer::Retry;
    h.prompts.onAsk = [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(4)); };
    for (int i = 0; i < kFilesEach; ++i) {
        h.Print(FileName(writer, i), Pages({1, 2}), Pages({1, 2}));
        if ((i + 1) % kRecordsPerWrite == 0 && h.telltale.Write() != 0)
            return false;
    }
    return h.terminated == 0;
}

// Blocks forever in the middle of writing, the lock held.
class StuckLayer : public TelltaleFileLayer {
public:
    explicit StuckLayer(int signalFd) : signalFd_(signalFd) {}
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

template <class Body>
pid_t Spawn(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0)
        std::_Exit(body() ? 0 : 1);
    return pid;
}

// Waits for the children, killing them all when the deadline passes.
bool WaitAll(std::vector<pid_t> pids, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool ok = true;
    while (!pids.empty()) {
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, WNOHANG);
        if (done > 0) {
            const auto it = std::find(pids.begin(), pids.end(), done);
            if (it != pids.end()) {
                ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
                pids.erase(it);
            }
            continue;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            for (pid_t p : pids) {
                ::kill(p, SIGKILL);
                ::waitpid(p, nullptr, 0);
            }
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ok;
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
        return false;
    });
    char byte = 0;
    ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);

    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.push_back(Spawn([&, w] { return RunWriter(dir.path(), w); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(stuck, SIGKILL);
    ::waitpid(stuck, nullptr, 0);

    ASSERT_TRUE(WaitAll(writers, std::chrono::seconds(120)));

    TelltaleImage image;
    image.Parse(ReadBytes(dir / "marlinde.tta"));
    EXPECT_FALSE(image.damaged());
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
