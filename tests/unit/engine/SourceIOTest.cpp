#include "ScanTestSupport.h"

#include "engine/SourceIO.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

} // namespace
} // namespace marlinde::test
