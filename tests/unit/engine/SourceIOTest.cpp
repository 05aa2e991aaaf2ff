#include "ScanTestSupport.h"

#include "engine/SourceIO.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace marlinde::test {
namespace {

TEST(SourceIO, OpenFailuresGiveTheirMessages) {
    TempDirectory dir;
    SourceIO io;
    EXPECT_EQ(io.OpenInput(dir.path() + "/missing"), 1029);
    EXPECT_EQ(io.OpenInput(dir.path() + "/missing/x"), 1029);
    std::string file = dir.Write("f.txt", "x\n");
    EXPECT_EQ(io.OpenInput(file + "/x"), 1030);
    EXPECT_EQ(io.OpenInput(dir.path()), 1033);
    // A FIFO is no source, and opening it must not wait for a writer.
    std::string fifo = dir.path() + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(io.OpenInput(fifo), 1033);
    EXPECT_FALSE(io.InputOpen());
    if (geteuid() != 0) {
        chmod(file.c_str(), 0);
        EXPECT_EQ(io.OpenInput(file), 1032);
    }
}

TEST(SourceIO, RefusesTheProgramsOwnExecutable) {
    SourceIO io;
    ASSERT_FALSE(io.ExecutablePath().empty());
    EXPECT_EQ(io.OpenInput(io.ExecutablePath()), 1032);
    EXPECT_EQ(io.OpenInput("/proc/self/exe"), 1032); // another name of the same file
}

TEST(SourceIO, ReadsAndRestoresTheLineEndOfAnUnterminatedLastLine) {
    TempDirectory dir;
    SourceIO io;
    std::string file = dir.Write("f.txt", "abc\ndef");
    ASSERT_EQ(io.OpenInput(file), 0);
    EXPECT_EQ(io.InputSize(), 7);
    EXPECT_EQ(io.InputName(), file);
    EXPECT_EQ(io.OpenInput(file), 0); // already open
    char buffer[16] = {};
    EXPECT_EQ(io.Read(buffer, 4, 0), 4);
    EXPECT_EQ(std::string(buffer, 4), "abc\n");
    EXPECT_EQ(io.Read(buffer, 5, 4), 5);
    EXPECT_EQ(std::string(buffer, 5), "def\r\n");
    EXPECT_EQ(io.Read(buffer, 1, 8), 1); // the line end's second byte alone
    EXPECT_EQ(buffer[0], '\n');
    EXPECT_EQ(io.Read(buffer, 8, 4), 5); // a read past it is just short
    std::string ended = dir.Write("e.txt", "abc\n");
    ASSERT_EQ(io.OpenInput(ended), 0);
    EXPECT_EQ(io.Read(buffer, 6, 0), 4); // a file with its line end gets none added
    io.CloseInput();
    EXPECT_FALSE(io.InputOpen());
    EXPECT_EQ(io.InputSize(), 0);
}

TEST(SourceIO, SharedDirectoryLockKeepsOutAWriterAndIsDroppedAfterTheRead) {
    TempDirectory dir;
    std::string file = dir.Write("f.txt", "x\n");
    int other = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    SourceIO io;
    ASSERT_EQ(io.OpenInput(file), 0);
    EXPECT_TRUE(io.ReadLockHeld());
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0); // a rewrite elsewhere must wait
    EXPECT_EQ(flock(other, LOCK_SH | LOCK_NB), 0); // another reader need not
    flock(other, LOCK_UN);
    io.Buffer();
    io.ReleaseBuffer();
    EXPECT_FALSE(io.ReadLockHeld());
    EXPECT_TRUE(io.InputOpen()); // still open for display
    // Another instance rewriting the directory for a moment is waited for;
    // one that keeps it past the wait refuses the read.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    io.CloseInput();
    std::thread writer([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        flock(other, LOCK_UN);
    });
    EXPECT_EQ(io.OpenInput(file), 0);
    writer.join();
    io.ReleaseBuffer();
    io.CloseInput();
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    io.SetLockPatience(50);
    EXPECT_EQ(io.OpenInput(file), 1038);
    close(other);
    EXPECT_EQ(io.OpenInput(file), 0);
}

TEST(SourceIO, ClosingOneOfManyFilesKeepsNoLockAndTheNextFileIsLockedAgain) {
    TempDirectory dir;
    const std::string first = dir.Write("a.txt", "a\n");
    const std::string second = dir.Write("b.txt", "b\n");
    TempDirectory elsewhere;
    const std::string third = elsewhere.Write("c.txt", "c\n");
    int other = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    SourceIO io;
    ASSERT_EQ(io.OpenInput(first), 0);
    io.CloseInputKeepingDirectory();
    EXPECT_FALSE(io.InputOpen());
    EXPECT_FALSE(io.ReadLockHeld());
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0); // a writer gets in between files
    flock(other, LOCK_UN);
    ASSERT_EQ(io.OpenInput(second), 0);
    EXPECT_EQ(io.InputName(), second);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0); // the kept directory is locked again
    io.CloseInputKeepingDirectory();
    // A file of another directory takes that directory's lock, not the kept one's.
    ASSERT_EQ(io.OpenInput(third), 0);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    flock(other, LOCK_UN);
    io.CloseInput();
    close(other);
}

TEST(SourceIO, ReopensAFileReplacedUnderTheSameName) {
    TempDirectory dir;
    std::string file = dir.Write("f.txt", "old\n");
    SourceIO io;
    ASSERT_EQ(io.OpenInput(file), 0);
    std::string fresh = dir.Write("new.txt", "a new text\n");
    ASSERT_EQ(rename(fresh.c_str(), file.c_str()), 0);
    ASSERT_EQ(io.OpenInput(file), 0);
    EXPECT_EQ(io.InputSize(), 11);
    char buffer[16] = {};
    EXPECT_EQ(io.Read(buffer, 11, 0), 11);
    EXPECT_EQ(std::string(buffer, 5), "a new");
}

// The bytes a read at `position` must give: the file's, then the line end
// an unterminated last line is given.
std::string Expected(const std::string& text, std::int64_t position, int count) {
    std::string shown = text;
    if (!text.empty() && text.back() != '\n')
        shown += "\r\n";
    if (position >= static_cast<std::int64_t>(shown.size()))
        return {};
    return shown.substr(static_cast<std::size_t>(position), static_cast<std::size_t>(count));
}

std::string Text(std::size_t size, bool terminated) {
    std::string text;
    unsigned seed = 7;
    while (text.size() < size) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t length = (seed >> 16) % 90;
        text.append(length, static_cast<char>('a' + (seed >> 8) % 26));
        text += '\n';
    }
    text.resize(size);
    text.back() = terminated ? '\n' : 'z';
    return text;
}

TEST(SourceIO, ShortReadsGiveTheFilesBytesAcrossWindowEdgesAndAtTheEnd) {
    constexpr std::int64_t W = SourceIO::kWindowSize;
    constexpr int largest = SourceIO::kWindowLargestRead;
    struct Case {
        std::size_t size;
        bool terminated;
    };
    // Sizes: within one window, ending just past a window, exactly two windows.
    for (const Case file :
         {Case{5000, false}, Case{W * 3 + 100, false}, Case{W * 2, true}, Case{W * 2, false}}) {
        SCOPED_TRACE(file.size);
        TempDirectory dir;
        const std::string text = Text(file.size, file.terminated);
        const std::string path = dir.Write("f.txt", text);
        SourceIO io;
        ASSERT_EQ(io.OpenInput(path), 0);
        const auto size = static_cast<std::int64_t>(file.size);
        const std::pair<std::int64_t, int> reads[] = {
            {0, 1},
            {0, 127},
            {W - 1, 1},
            {W - 3, 10},
            {W - 10, largest},
            {W, 127},
            {W * 2 - 1, 2},
            {W + 4000, largest},
            {W / 2, 100},
            {W - 1, largest},
            {size - 1, 1},
            {size - 1, 3},
            {size - 5, 127},
            {size, 2},
            {size + 1, 1},
            {size + 2, 5},
            {size + 100, 10},
            {size - 2, 4},
            {W * 3 - 1, 127},
            {1, largest + 1},
            {W - 7, largest + 1},
            {0, 0},
            {size - 1, largest},
            {W * 5, 3},
        };
        std::vector<char> buffer(largest + 8);
        // Forward, then backward: the window moves both ways.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t k = 0; k < std::size(reads); ++k) {
                const auto& [position, count] = reads[pass == 0 ? k : std::size(reads) - 1 - k];
                SCOPED_TRACE(testing::Message() << position << "+" << count);
                const std::string want = Expected(text, position, count);
                const int got = io.Read(buffer.data(), count, position);
                ASSERT_EQ(got, static_cast<int>(want.size()));
                EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(got)), want);
            }
        }
    }
}

// Rewrites `path` in place with `bytes` of the same length, keeping its
// modification time when `sameTime` (nothing in its version then tells).
void RewriteInPlace(const std::string& path, const std::string& bytes, bool sameTime) {
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    timespec times[2] = {before.st_atim, before.st_mtim};
    if (!sameTime)
        times[1].tv_sec += 5;
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
}

TEST(SourceIO, AFileRewrittenBetweenOpensIsReadAnew) {
    enum class Change { InPlaceUnlockedSameVersion, InPlaceLockedNewTime, Renamed, Closed };
    for (const Change change : {Change::InPlaceUnlockedSameVersion, Change::InPlaceLockedNewTime,
                                Change::Renamed, Change::Closed}) {
        SCOPED_TRACE(static_cast<int>(change));
        TempDirectory dir;
        const std::string path = dir.Write("f.txt", "old line\nold tail\n");
        SourceIO io;
        ASSERT_EQ(io.OpenInput(path), 0);
        const bool display = change == Change::InPlaceUnlockedSameVersion;
        if (display)
            io.DropReadLock(); // the display reads without the lock
        char buffer[32] = {};
        ASSERT_EQ(io.Read(buffer, 9, 0), 9);
        EXPECT_EQ(std::string(buffer, 9), "old line\n");
        const std::string fresh = "new line\nnew tail\n";
        switch (change) {
        case Change::InPlaceUnlockedSameVersion:
        case Change::InPlaceLockedNewTime:
            io.DropReadLock(); // the writer needs the directory
            if (change == Change::InPlaceLockedNewTime) {
                ASSERT_EQ(io.Read(buffer, 9, 0), 9); // filled again, now without the lock
                ASSERT_EQ(io.OpenInput(path), 0);    // locked again
                ASSERT_EQ(io.Read(buffer, 9, 0), 9);
                ASSERT_TRUE(io.ReadLockHeld());
                ASSERT_GT(io.WindowBytes(), 0);
            }
            RewriteInPlace(path, fresh, change == Change::InPlaceUnlockedSameVersion);
            break;
        case Change::Renamed:
            io.DropReadLock();
            ASSERT_EQ(rename(dir.Write("n.txt", fresh).c_str(), path.c_str()), 0);
            break;
        case Change::Closed:
            io.CloseInput();
            dir.Write("f.txt", fresh);
            break;
        }
        // Read under the lock, as a print's pages are after the display read the file.
        ASSERT_EQ(io.OpenInput(path), 0);
        ASSERT_EQ(io.Read(buffer, 18, 0), 18);
        EXPECT_EQ(std::string(buffer, 18), fresh);
    }
}

TEST(SourceIO, TheWindowLastsWhileTheLockHoldsAndTheFileIsUnchanged) {
    TempDirectory dir;
    const std::string path = dir.Write("f.txt", Text(100000, true));
    SourceIO io;
    ASSERT_EQ(io.OpenInput(path), 0);
    char line[128];
    ASSERT_EQ(io.Read(line, 100, 70000), 100);
    const int held = io.WindowBytes();
    EXPECT_GT(held, 0);
    ASSERT_EQ(io.OpenInput(path), 0); // a print's next page reopens
    EXPECT_EQ(io.WindowBytes(), held);
    // Scan blocks go past the window and leave it as it is.
    char* block = io.ReadBuffer();
    ASSERT_EQ(io.Read(block, SourceIO::kChunkSize, 0), SourceIO::kChunkSize);
    EXPECT_EQ(io.WindowBytes(), held);
    io.ReleaseBuffer(); // the lock goes, and the window with it
    EXPECT_EQ(io.WindowBytes(), 0);
    ASSERT_EQ(io.Read(line, 100, 70000), 100);
    EXPECT_GT(io.WindowBytes(), 0);
    io.CloseInput();
    EXPECT_EQ(io.WindowBytes(), 0);
}

} // namespace
} // namespace marlinde::test
