/*
 * Exercises Profile, the reader and writer of the INI settings file, against real files in a
 * temporary directory made by each test that touches the disk. Most tests write raw text, read or
 * change it through a Profile, and then compare the whole file byte for byte, so untouched lines
 * are checked along with changed ones. Further tests cover changes made by other writers, failed
 * writes, batches and leftover temporary files. Some fork a child process or depend on /proc and
 * file times, and the last one changes environment variables that the whole process shares.
 */
#include "app/Profile.h"

#include "app/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace marlinde;
using marlinde::test::ReadFile;
using marlinde::test::TempDir;
using marlinde::test::WriteFile;

namespace {

// Returns the path rather than a Profile, so a test can also change the file behind the Profile's
// back. The name is fixed, so a second call with the same directory aims at the same file.
std::string ProfileWith(const TempDir& dir, const std::string& content) {
    std::string path = dir.File("MARLINDE.INI");
    WriteFile(path, content);
    return path;
}

} // namespace

// The default stands in only for a missing key or an empty value. Text without leading digits
// gives 0, as does a negative number, and a number too large for int stops at 2147483647. The
// default of 5 differs from every other expected result, so a fallback cannot pass for a parsed
// value.
TEST(Profile, IntegerReadingRules) {
    TempDir dir;
    Profile p(ProfileWith(dir, "[Options]\n"
                               "Plain=12\n"
                               "Trailing=12abc\n"
                               "Word=abc\n"
                               "Empty=\n"
                               "Padded=   7   \n"
                               "Negative=-3\n"
                               "Huge=99999999999999999999\n"));
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"Plain", 12}, {"Trailing", 12}, {"Word", 0},          {"Empty", 5},
                 {"Padded", 7}, {"Negative", 0},  {"Huge", 2147483647}, {"Missing", 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(p.GetInt("Options", c.key, 5), c.expected) << c.key;
    }
}

TEST(Profile, NamesMatchWithoutCaseAndTheFirstDuplicateWins) {
    TempDir dir;
    Profile p(ProfileWith(dir, "[ATTRIBUTES]\nName.CPP=C++ program\nname.cpp=second\n"
                               "[attributes]\nName.cpp=third\n"));
    // Section and key are both compared without case, so all three entries are candidates, and the
    // first in file order supplies the value. The value itself keeps its letter case.
    EXPECT_EQ(p.GetString("Attributes", "Name.cpp"), "C++ program");
    EXPECT_EQ(p.GetString("attributes", "NAME.CPP"), "C++ program");
    EXPECT_EQ(p.GetString("Attributes", "Name.c", "none"), "none");
    EXPECT_EQ(p.GetString("Options", "Name.cpp", "none"), "none");
}

TEST(Profile, OddLinesAreReadWithoutHarm) {
    TempDir dir;
    // Long enough to show that no modest fixed line length cuts a value short.
    std::string longValue(200000, 'x');
    // The lines cover malformed headers, comments, an empty key, bytes that are not UTF-8, an
    // embedded zero byte, mixed line endings and a last line without a newline. The concatenation
    // has to go through std::string at the zero byte, since a plain literal would end there.
    std::string content = "stray=before any section\n"
                          "[Options\n"
                          "no equals sign here\n"
                          "[Options]\r\n"
                          "; Commented=1\n"
                          "=no key\n"
                          "Long=" +
                          longValue +
                          "\n"
                          "Latin=caf\xe9 \xff\xfe\n"
                          "Nul=a" +
                          std::string(1, '\0') +
                          "b\n"
                          "Crlf=4\r\n"
                          "  Spaced Key  =  spaced value  \n"
                          "Equals=a=b\n"
                          "[]\nHidden=1\n"
                          "[Options]\n"
                          "Last=no newline";
    Profile p(ProfileWith(dir, content));
    EXPECT_EQ(p.GetString("Options", "stray", "-"), "-");
    EXPECT_EQ(p.GetString("Options", "Commented", "-"), "-");
    EXPECT_EQ(p.GetString("Options", "; Commented", "-"), "-");
    EXPECT_EQ(p.GetString("Options", "Long"), longValue);
    EXPECT_EQ(p.GetString("Options", "Latin"), "caf\xe9 \xff\xfe");
    // The length is given explicitly because a string built from the literal alone would stop at
    // the zero byte and hold just "a".
    EXPECT_EQ(p.GetString("Options", "Nul"), std::string("a\0b", 3));
    EXPECT_EQ(p.GetInt("Options", "Crlf", 0), 4);
    EXPECT_EQ(p.GetString("Options", "Spaced Key"), "spaced value");
    EXPECT_EQ(p.GetString("Options", "Equals"), "a=b");
    // "[]" ends the Options section although its name is empty, so Hidden does not belong to
    // Options.
    EXPECT_EQ(p.GetString("Options", "Hidden", "-"), "-");
    // Last stands under the second [Options] header, so a lookup goes on past the first section of
    // that name.
    EXPECT_EQ(p.GetString("Options", "Last"), "no newline");

    // A write keeps every odd line as it was.
    ASSERT_TRUE(p.WriteString("Options", "Crlf", "5"));
    std::string expected = content;
    // Six characters are exchanged and the carriage return after them stays, so the rewritten line
    // must keep its own ending although most other lines end in a bare newline.
    expected.replace(expected.find("Crlf=4"), 6, "Crlf=5");
    EXPECT_EQ(ReadFile(p.path()), expected);
}

TEST(Profile, WritesReplaceInPlaceAndKeepEveryOtherLine) {
    TempDir dir;
    Profile p(ProfileWith(dir, "; my settings\n"
                               "[Options]\n"
                               "  LineWidth = 80\n"
                               "Other=1\n"
                               "\n"
                               "[Attributes]\n"
                               "Name.CPP=C++ program\n"
                               "\n"
                               "\n"));
    // The names differ in case from those in the file. The existing line must be found and only
    // the text after its equals sign replaced, so the file's spelling, the indent and the blank
    // before the sign survive, while the blank after it goes.
    ASSERT_TRUE(p.WriteInt("options", "linewidth", 100));
    ASSERT_TRUE(p.WriteString("Attributes", "Name.c", "C program"));
    // A new key belongs after the last line with text in its section, ahead of the blank lines
    // that separate it from the next header. That is why Monochrome follows Other=1 directly.
    ASSERT_TRUE(p.WriteString("Options", "Monochrome", "1"));
    // No such section exists yet, so it is added at the very end, after the blank lines already
    // there.
    ASSERT_TRUE(p.WriteString("Fonts", "Text.Face", "Courier New"));
    EXPECT_EQ(ReadFile(p.path()), "; my settings\n"
                                  "[Options]\n"
                                  "  LineWidth =100\n"
                                  "Other=1\n"
                                  "Monochrome=1\n"
                                  "\n"
                                  "[Attributes]\n"
                                  "Name.CPP=C++ program\n"
                                  "Name.c=C program\n"
                                  "\n"
                                  "\n"
                                  "[Fonts]\n"
                                  "Text.Face=Courier New\n");
    EXPECT_EQ(p.GetInt("Options", "LineWidth", 0), 100);
    // A fresh reader sees the same.
    EXPECT_EQ(Profile(p.path()).GetString("Attributes", "NAME.C"), "C program");
}

TEST(Profile, CrLfFilesGetCrLfLinesAndALastLineIsClosedFirst) {
    TempDir dir;
    Profile p(ProfileWith(dir, "[Options]\r\nA=1"));
    ASSERT_TRUE(p.WriteString("Options", "B", "2"));
    // A=1 had no line ending, and without one B=2 would run into its value. Both lines get the CR
    // LF that the header uses.
    EXPECT_EQ(ReadFile(p.path()), "[Options]\r\nA=1\r\nB=2\r\n");
}

TEST(Profile, APipeInThePlaceOfTheFileHoldsNothingUp) {
    TempDir dir;
    const std::string path = dir.File("MARLINDE.INI");
    // Opening a named pipe for reading normally waits until some process opens it for writing, and
    // nothing does so here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // In a child with an alarm: a read that blocked on the pipe would hang the
    // whole test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it runs neither the destructor of its copy of dir nor the
    // rest of the test program.
    if (child == 0) {
        ::alarm(10);
        Profile p(path);
        // The pipe has to count as an absent file: both lookups return the defaults passed in.
        const bool defaults = p.GetInt("Options", "LineWidth", 80) == 80 &&
                              p.GetString("Options", "Standard", "x") == "x";
        ::_exit(defaults ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the alarm ends the child, WIFEXITED is false, so a hang appears as a failure here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(Profile, MissingFileAndDirectoryAreCreatedOnWrite) {
    TempDir dir;
    // Neither a nor a/b exists yet. Reading must cope with that and give the default, and the
    // first write has to create both levels before the file.
    Profile p(dir.File("a/b/MARLINDE.INI"));
    EXPECT_EQ(p.GetInt("Options", "LineWidth", 80), 80);
    ASSERT_TRUE(p.WriteInt("Options", "LineWidth", 90));
    EXPECT_EQ(ReadFile(p.path()), "[Options]\nLineWidth=90\n");
    // Only the profile itself is left in the directory: no temporary file.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("a/b"))) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(Profile, ReplacementKeepsPermissionsAndSymbolicLinks) {
    TempDir dir;
    std::string real = ProfileWith(dir, "[Options]\nA=1\n");
    ::chmod(real.c_str(), 0640);
    std::string link = dir.File("link.ini");
    std::filesystem::create_symlink(real, link);
    Profile p(link);
    // Renaming a new file over the link's own path would turn the link into a regular file and
    // leave the real one unchanged. The write therefore has to reach the link's target, and the
    // new content must carry the old mode of 0640.
    ASSERT_TRUE(p.WriteString("Options", "A", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "[Options]\nA=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(Profile, ChangesOnDiskAreSeen) {
    TempDir dir;
    std::string path = ProfileWith(dir, "[Options]\nA=1\n");
    Profile p(path);
    // With no interval, each read may look at the disk again, so the test needs no waiting.
    p.setRecheckInterval(std::chrono::milliseconds(0));
    EXPECT_EQ(p.GetInt("Options", "A", 0), 1);
    // The new text is one character longer, so the size differs even if both writes fall on the
    // same timestamp.
    WriteFile(path, "[Options]\nA=22\n");
    EXPECT_EQ(p.GetInt("Options", "A", 0), 22);
    std::filesystem::remove(path);
    EXPECT_EQ(p.GetInt("Options", "A", 0), 0);

    // A write looks at the disk first, whatever the interval: it never
    // brings back what another writer replaced.
    Profile q(path);
    q.setRecheckInterval(std::chrono::hours(1));
    // This read makes q take note that the file is absent. With an interval of an hour, the A=3
    // written next can survive only if WriteInt itself looks at the disk before adding B.
    EXPECT_EQ(q.GetInt("Options", "A", 0), 0);
    WriteFile(path, "[Options]\nA=3\n");
    ASSERT_TRUE(q.WriteInt("Options", "B", 4));
    EXPECT_EQ(ReadFile(path), "[Options]\nA=3\nB=4\n");
}

TEST(Profile, UnwritableNamesAndLineBreaksNeverBreakTheFile) {
    TempDir dir;
    Profile p(ProfileWith(dir, "[Options]\nA=1\n"));
    // Each refused name would not read back as written: "a=b" would become the key a, a bracket
    // could form a header, a line break would split the entry, and an empty name has nothing to
    // find it by.
    EXPECT_FALSE(p.WriteString("Options", "", "x"));
    EXPECT_FALSE(p.WriteString("Options", "a=b", "x"));
    EXPECT_FALSE(p.WriteString("Options", "[x]", "x"));
    EXPECT_FALSE(p.WriteString("Options", "a\nb", "x"));
    EXPECT_FALSE(p.WriteString("Opt]ions", "a", "x"));
    EXPECT_FALSE(p.WriteString("", "a", "x"));
    ASSERT_TRUE(p.WriteString("Options", "A", "one\n[Evil]\r\nB=2"));
    // Each line break character becomes one blank, so the CR LF pair leaves two. The bracketed
    // text stays inside the value and starts no section.
    EXPECT_EQ(ReadFile(p.path()), "[Options]\nA=one [Evil]  B=2\n");
    EXPECT_EQ(p.GetString("Evil", "B", "-"), "-");
}

TEST(Profile, AFailedWriteReportsFalseAndKeepsTheOldFile) {
    TempDir dir;
    std::string path = ProfileWith(dir, "[Options]\nA=1\n");
    // A directory where the profile's directory should be cannot be written.
    Profile blocked(path + "/MARLINDE.INI");
    // The parent in this path is a regular file, so the write fails whatever the user's
    // permissions are.
    EXPECT_FALSE(blocked.WriteInt("Options", "A", 2));
    EXPECT_EQ(ReadFile(path), "[Options]\nA=1\n");
    // The run goes on with what it wrote, in one write or a batch.
    EXPECT_EQ(blocked.GetInt("Options", "A", 0), 2);
    {
        // The write happens when the batch goes out of scope, where there is no result to return.
        // B must still be readable afterwards, beside the A that failed earlier.
        Profile::Batch batch(blocked);
        blocked.WriteInt("Options", "B", 3);
    }
    EXPECT_EQ(blocked.GetInt("Options", "B", 0), 3);
    EXPECT_EQ(blocked.GetInt("Options", "A", 0), 2);

    // Once the file on disk changes, the disk holds again. (A directory of
    // that name cannot be replaced by the profile, even by root.)
    std::string held = dir.File("held");
    std::filesystem::create_directory(held);
    Profile p(held);
    p.setRecheckInterval(std::chrono::milliseconds(0));
    EXPECT_FALSE(p.WriteInt("Options", "C", 7));
    EXPECT_EQ(p.GetInt("Options", "C", 0), 7);
    std::filesystem::remove(held);
    WriteFile(held, "[Options]\nA=9\n");
    EXPECT_EQ(p.GetInt("Options", "A", 0), 9);
    // The unsaved C=7 is dropped once a new file is found on disk. Values that could not be stored
    // last only until the disk changes.
    EXPECT_EQ(p.GetInt("Options", "C", 0), 0);
}

TEST(Profile, AFailedWriteKeepsItsErrnoAndIsToldOncePerCause) {
    TempDir dir;
    const std::string file = ProfileWith(dir, "[Options]\nA=1\n");
    const std::string held = dir.File("held");
    std::filesystem::create_directory(held);
    // Behind a file: ENOTDIR; a directory in the profile's place: EISDIR.
    Profile p(file + "/MARLINDE.INI");
    std::vector<int> told;
    // The handler receives the profile's path and the errno value. The one given to q below adds
    // to the same vector, so the final comparison covers both profiles in order.
    p.SetWriteFailureHandler([&](const std::string& path, int error) {
        EXPECT_EQ(path, p.path());
        told.push_back(error);
    });
    EXPECT_EQ(p.writeError(), 0);
    EXPECT_FALSE(p.WriteInt("Options", "A", 2));
    EXPECT_FALSE(p.WriteInt("Options", "A", 3)); // the same cause again: not told twice
    {
        Profile::Batch batch(p);
        p.WriteInt("Options", "B", 1);
    }
    EXPECT_EQ(p.writeError(), ENOTDIR);
    // Three writes have failed by now, two direct and one at the end of the batch, all with
    // ENOTDIR, and they give a single entry.
    EXPECT_EQ(told, std::vector<int>{ENOTDIR});

    Profile q(held);
    q.SetWriteFailureHandler([&](const std::string&, int error) { told.push_back(error); });
    EXPECT_FALSE(q.WriteInt("Options", "A", 2));
    std::filesystem::remove(held);
    // With the directory gone the same path can be written. This success clears the stored error
    // and also makes the next failure count as new.
    EXPECT_TRUE(q.WriteInt("Options", "A", 4));
    EXPECT_EQ(q.writeError(), 0); // it stored what failed before too
    EXPECT_EQ(ReadFile(held), "[Options]\nA=4\n");
    std::filesystem::remove(held);
    std::filesystem::create_directory(held);
    EXPECT_FALSE(q.WriteInt("Options", "A", 5)); // failing again after a success: told again
    // One ENOTDIR stands for all of p's failures, while q reports EISDIR twice because a
    // successful write lies between its two failures.
    EXPECT_EQ(told, (std::vector<int>{ENOTDIR, EISDIR, EISDIR}));
}

TEST(Profile, AWriteRemovesTemporariesThatKilledWritesLeft) {
    TempDir dir;
    std::string path = ProfileWith(dir, "[Options]\nA=1\n");
    // Writers killed before their rename: one long gone, one whose process
    // number now belongs to a process started after it.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // A temporary's name is the profile's path, ".tmp", the writer's process number, a dash and a
    // further number.
    const std::string dead = path + ".tmp" + std::to_string(gone) + "-0";
    // This process is alive, so the number alone would suggest a write in progress. Only the
    // file's age, greater than that of the process, shows that the file was left by an earlier
    // owner of the number.
    const std::string reused = path + ".tmp" + std::to_string(::getpid()) + "-3";
    // Not ours by name, or of a process that may still be writing it.
    const std::string other = path + ".tmpnotes";
    const std::string running = path + ".tmp1-0";
    // Older than this process, yet younger than process 1 (a machine may
    // have started only minutes ago).
    struct stat init {};
    ASSERT_EQ(::stat("/proc/1", &init), 0);
    // The stamp chosen below is one second after process 1 started, and it must also lie clearly
    // in the past. If process 1 started at 1000, the files are stamped 1001, and the test is
    // skipped while the clock shows 1002 or less.
    if (init.st_mtime + 2 >= ::time(nullptr))
        GTEST_SKIP() << "process 1 started just now";
    const timespec older[2] = {{init.st_mtime + 1, 0}, {init.st_mtime + 1, 0}};
    for (const std::string& f : {dead, reused, other, running}) {
        WriteFile(f, "partial");
        // The times are set after the content is written, because writing would move the
        // modification time back to now.
        ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), older, 0), 0);
    }
    Profile p(path);
    ASSERT_TRUE(p.WriteInt("Options", "A", 2));
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_FALSE(std::filesystem::exists(reused));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::exists(running)); // process 1 runs, started before it
    EXPECT_EQ(ReadFile(path), "[Options]\nA=2\n");
}

TEST(Profile, ABatchReplacesTheFileOnce) {
    TempDir dir;
    std::string path = ProfileWith(dir, "[Options]\nA=1\n");
    Profile p(path);
    {
        Profile::Batch batch(p);
        p.WriteInt("Options", "A", 2);
        p.WriteInt("Options", "B", 3);
        EXPECT_EQ(p.GetInt("Options", "B", 0), 3); // seen before it is on disk
        // While the batch is open, reads see the new values but the file keeps its old content.
        // Another process never finds A changed without B.
        EXPECT_EQ(ReadFile(path), "[Options]\nA=1\n");
    }
    EXPECT_EQ(ReadFile(path), "[Options]\nA=2\nB=3\n");
    // The count of two matches the two WriteInt calls, although the file changes only when the
    // batch ends.
    EXPECT_EQ(p.writeCount(), 2);
}

TEST(Profile, DefaultPathFollowsTheEnvironment) {
    const char* savedIni = std::getenv("MARLINDE_INI");
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied before anything is changed, because setenv and unsetenv may invalidate
    // what getenv returned. Afterwards the saved pointers serve only to tell whether a variable
    // was set.
    std::string ini = savedIni ? savedIni : "";
    std::string xdg = savedXdg ? savedXdg : "";
    std::string home = savedHome ? savedHome : "";

    ::setenv("MARLINDE_INI", "/x/my.ini", 1);
    // MARLINDE_INI names the file itself and comes first, then XDG_CONFIG_HOME, then HOME. Each
    // step removes the stronger variable so that the next one shows. These checks use EXPECT,
    // since an ASSERT would leave the function before the environment is restored.
    EXPECT_EQ(Profile::DefaultPath(), "/x/my.ini");
    ::unsetenv("MARLINDE_INI");
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(Profile::DefaultPath(), "/cfg/marlinde/MARLINDE.INI");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(Profile::DefaultPath(), "/home/u/.config/marlinde/MARLINDE.INI");

    // A variable that was unset is removed again rather than set to an empty string, which getenv
    // would report as present.
    auto restore = [](const char* name, const char* saved, const std::string& value) {
        if (saved) {
            ::setenv(name, value.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    };
    restore("MARLINDE_INI", savedIni, ini);
    restore("XDG_CONFIG_HOME", savedXdg, xdg);
    restore("HOME", savedHome, home);
}
