/*
 * Runs PdfOutputFile against real files in a temporary directory. Open creates a hidden partial
 * file beside the target, Write fills it, and Commit either puts it in the target's place or
 * refuses and removes it. Several outputs can aim at one target at once, so partial names carry
 * numbers, and a lock tells a running print's file from a leftover. A forked child that holds such
 * a lock stands in for a second printing process.
 */
#include "../app/TempDir.h"

#include "print/PdfOutputFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace marlinde {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const std::string kPdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";

// Hidden names count too, so a result of 1 means that only the target is left and no partial file.
std::size_t EntryCount(const std::string& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++n;
    return n;
}

TEST(PdfOutputFile, TakesThePlaceOfTheTargetOnlyWhenComplete) {
    TempDir dir;
    const std::string target = dir.File("out.pdf");
    WriteFile(target, "earlier");
    ::chmod(target.c_str(), 0640);

    // Bytes that do not end as a PDF ends: refused, the earlier file kept.
    PdfOutputFile cut;
    ASSERT_EQ(cut.Open(target), 0);
    EXPECT_EQ(cut.partialPath(), dir.File(".out.pdf.part.pdf"));
    // The last 7 bytes are the newline before %%EOF, the marker itself and its newline, so the
    // data stops after the trailer's dictionary.
    ASSERT_TRUE(cut.Write(kPdf.data(), kPdf.size() - 7));
    EXPECT_EQ(cut.Commit(), 1037);
    EXPECT_EQ(ReadFile(target), "earlier");
    EXPECT_EQ(EntryCount(dir.path()), 1u);

    // Dropped unfinished: the same.
    {
        // All bytes are written here, so only the lack of a Commit keeps the target as it was. The
        // block ends before the checks so that the destructor has run.
        PdfOutputFile dropped;
        ASSERT_EQ(dropped.Open(target), 0);
        dropped.Write(kPdf.data(), kPdf.size());
    }
    EXPECT_EQ(ReadFile(target), "earlier");
    EXPECT_EQ(EntryCount(dir.path()), 1u);

    // Complete: in place, with the permissions of the file it replaced.
    PdfOutputFile whole;
    ASSERT_EQ(whole.Open(target), 0);
    ASSERT_TRUE(whole.Write(kPdf.data(), kPdf.size()));
    EXPECT_EQ(whole.Commit(), 0);
    EXPECT_EQ(ReadFile(target), kPdf);
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(EntryCount(dir.path()), 1u);
}

TEST(PdfOutputFile, KeepsALinkAndRefusesWhatIsNoFile) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    WriteFile(dir.File("real/doc.pdf"), "earlier");
    std::filesystem::create_symlink("real/doc.pdf", dir.File("link.pdf"));
    PdfOutputFile out;
    ASSERT_EQ(out.Open(dir.File("link.pdf")), 0);
    ASSERT_TRUE(out.Write(kPdf.data(), kPdf.size()));
    EXPECT_EQ(out.Commit(), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.pdf")));
    EXPECT_EQ(ReadFile(dir.File("real/doc.pdf")), kPdf);

    PdfOutputFile directory;
    EXPECT_EQ(directory.Open(dir.File("real")), 1033);
    PdfOutputFile nowhere;
    EXPECT_EQ(nowhere.Open(dir.File("missing/doc.pdf")), 1029);
    EXPECT_EQ(nowhere.Commit(), 1029); // nothing open: nothing put in place
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing/doc.pdf")));
}

// A process that holds the lock on `path` as a running print does, until it
// is killed.
pid_t HoldLocked(const std::string& path) {
    // The child sends one byte once it has the lock, so the caller goes on only when the file is
    // really held.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        ::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    // With the parent's write end closed, a child that exits without the lock leaves no writer:
    // read returns 0 instead of blocking, and the result is -1.
    char byte;
    const bool locked = pid > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return locked ? pid : -1;
}

TEST(PdfOutputFile, RemovesOnlyTheUnfinishedFilesNoPrintHolds) {
    TempDir dir;
    namespace fs = std::filesystem;
    const std::string target = dir.File("out.pdf");
    const auto part = [&](const std::string& n) { return dir.File(".out.pdf.part" + n + ".pdf"); };

    // Opened first, so it gets the name without a number; the child then locks number 1.
    PdfOutputFile running; // a print in this process
    ASSERT_EQ(running.Open(target), 0);
    ASSERT_EQ(running.partialPath(), part(""));
    const pid_t other = HoldLocked(part("1")); // a print in another process
    ASSERT_GT(other, 0);
    WriteFile(part("2"), "killed");
    WriteFile(part("7"), "killed");
    WriteFile(dir.File("victim"), "keep");
    // Numbers 3 to 5 have fitting names but are no regular files, so they must survive.
    fs::create_symlink("victim", part("3"));
    fs::create_directory(part("4"));
    ASSERT_EQ(::mkfifo(part("5").c_str(), 0600), 0);
    // Each name misses the pattern in one way: a leading zero, a letter, four digits, another
    // target, a further suffix, no leading dot.
    const std::vector<std::string> unlike = {".out.pdf.part01.pdf",   ".out.pdf.partx.pdf",
                                             ".out.pdf.part1000.pdf", ".other.pdf.part.pdf",
                                             ".out.pdf.part.pdf.bak", "out.pdf.part2.pdf"};
    for (const std::string& name : unlike)
        WriteFile(dir.File(name), "not ours");

    PdfOutputFile print;
    ASSERT_EQ(print.Open(target), 0);
    EXPECT_EQ(print.partialPath(), part("2")); // the first name free again
    EXPECT_FALSE(fs::exists(part("7")));
    ASSERT_TRUE(print.Write(kPdf.data(), kPdf.size()));
    ASSERT_EQ(print.Commit(), 0);
    EXPECT_EQ(ReadFile(target), kPdf);
    EXPECT_FALSE(fs::exists(part("2")));

    EXPECT_TRUE(fs::is_regular_file(part(""))) << "a running print's file";
    EXPECT_TRUE(fs::is_regular_file(part("1"))) << "another process's file";
    EXPECT_TRUE(fs::is_symlink(part("3")));
    EXPECT_EQ(ReadFile(dir.File("victim")), "keep");
    EXPECT_TRUE(fs::is_directory(part("4")));
    EXPECT_TRUE(fs::is_fifo(part("5")));
    for (const std::string& name : unlike)
        EXPECT_EQ(ReadFile(dir.File(name)), "not ours") << name;

    // Killed, the other process's file is a leftover like any other; the
    // running print still ends well.
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    // waitpid returned after the child's death, which released its lock, so number 1 is free while
    // the unnumbered name is still held.
    PdfOutputFile next;
    ASSERT_EQ(next.Open(target), 0);
    EXPECT_EQ(next.partialPath(), part("1"));
    next.Discard();
    EXPECT_FALSE(fs::exists(part("1")));
    // This output stayed open through two later Opens and another Commit on the same target.
    ASSERT_TRUE(running.Write(kPdf.data(), kPdf.size()));
    EXPECT_EQ(running.Commit(), 0);
    EXPECT_FALSE(fs::exists(part("")));
}

} // namespace
} // namespace marlinde
