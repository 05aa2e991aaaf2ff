#include "engine/SourceRewrite.h"
#include "engine/FileLayer.h"

#include "FaultyFileLayer.h"
#include "app/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sys/xattr.h>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace marlinde;
using marlinde::test::ReadFile;
using marlinde::test::TempDir;
using marlinde::test::WriteFile;
namespace fs = std::filesystem;

namespace {

FileIdentity IdentityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return {};
    }
    return FileIdentity::Of(st);
}

const std::string kOld = "int a;\r\nint b;\r\nint c;"; // unterminated last line
const std::string kMarker = "//* Second */\r\n";
const std::string kNew = "int a;\r\n" + kMarker + "int b;\r\nint c;";

// Inserts the marker before the second line and drops nothing; a small buffer
// so that the copy takes several reads and writes.
int InsertMarker(FileLayer& files, const std::string& path, const FileIdentity& expected) {
    char buffer[5];
    SourceRewrite rewrite(files);
    int begun = rewrite.Begin(path, expected, buffer, sizeof buffer);
    if (begun != 0) {
        return begun;
    }
    rewrite.CopyThrough(8);
    rewrite.WriteOutput(kMarker.data(), kMarker.size());
    rewrite.CopyThrough(rewrite.InputSize() - 8);
    return rewrite.Finish();
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

TEST(SourceRewrite, ReplacesTheSourceKeepingItsPermissions) {
    TempDir dir;
    std::string source = dir.File("main.c");
    WriteFile(source, kOld);
    ::chmod(source.c_str(), 0641);
    FileIdentity before = IdentityOf(source);

    EXPECT_EQ(InsertMarker(FileLayer::System(), source, before), 0);
    EXPECT_EQ(ReadFile(source), kNew);
    struct stat st {};
    ASSERT_EQ(::stat(source.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0641u);
    EXPECT_FALSE(Exists(dir.File(SourceRewrite::kTemporaryName)));
}

TEST(SourceRewrite, SkipsAndReplacesMarkerLines) {
    TempDir dir;
    std::string source = dir.File("a.c");
    WriteFile(source, "x\r\n//* Old */\r\ny\r\n//*/\r\n");
    char buffer[64];
    SourceRewrite rewrite(FileLayer::System());
    ASSERT_EQ(rewrite.Begin(source, IdentityOf(source), buffer, sizeof buffer), 0);
    rewrite.CopyThrough(3);
    rewrite.SkipInput(12);
    rewrite.WriteOutput("//* New */\r\n", 12);
    rewrite.CopyThrough(3);
    rewrite.SkipInput(8); // a changed last marker counts two line-end bytes beyond the end
    EXPECT_EQ(rewrite.Finish(), 0);
    EXPECT_EQ(ReadFile(source), "x\r\n//* New */\r\ny\r\n");
}

TEST(SourceRewrite, ReadOnlyFileIsRefusedAndOwnerIsKept) {
    TempDir dir;
    std::string source = dir.File("ro.c");
    WriteFile(source, kOld);
    ::chmod(source.c_str(), 0444);
    EXPECT_EQ(InsertMarker(FileLayer::System(), source, IdentityOf(source)), 1032);
    EXPECT_EQ(ReadFile(source), kOld);
    EXPECT_FALSE(Exists(dir.File(SourceRewrite::kTemporaryName)));

    if (::geteuid() != 0) {
        GTEST_SKIP() << "keeping another user's ownership needs root";
    }
    ::chmod(source.c_str(), 0664);
    ASSERT_EQ(::chown(source.c_str(), 4321, 4322), 0);
    EXPECT_EQ(InsertMarker(FileLayer::System(), source, IdentityOf(source)), 0);
    struct stat st {};
    ASSERT_EQ(::stat(source.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadFile(source), kNew);
}

TEST(SourceRewrite, SymbolicLinkStaysALinkAndItsTargetIsRewritten) {
    TempDir dir;
    fs::create_directory(dir.File("real"));
    std::string target = dir.File("real/main.c");
    std::string link = dir.File("main.c");
    WriteFile(target, kOld);
    fs::create_symlink("real/main.c", link);

    EXPECT_EQ(InsertMarker(FileLayer::System(), link, IdentityOf(link)), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/main.c");
    EXPECT_EQ(ReadFile(target), kNew);
    EXPECT_FALSE(Exists(dir.File(SourceRewrite::kTemporaryName)));
    EXPECT_FALSE(Exists(dir.File("real/") + SourceRewrite::kTemporaryName));
}

// A source's extended attributes by name.
std::map<std::string, std::string> Xattrs(const std::string& path) {
    std::map<std::string, std::string> out;
    std::vector<char> names(4096);
    const ssize_t n = ::listxattr(path.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < n;) {
        const std::string name(names.data() + at);
        at += static_cast<ssize_t>(name.size()) + 1;
        std::vector<char> value(4096);
        const ssize_t v = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        out[name] = std::string(value.data(), v > 0 ? static_cast<std::size_t>(v) : 0);
    }
    return out;
}

// Refuses to give any file an extended attribute.
class NoSetXattr : public FileLayer {
public:
    int SetXattr(int, const char*, const void*, std::size_t) override {
        errno = EPERM;
        return -1;
    }
};

TEST(SourceRewrite, ExtendedAttributesAndAclsAreKept) {
    TempDir dir;
    std::string source = dir.File("main.c");
    WriteFile(source, kOld);
    if (::setxattr(source.c_str(), "user.origin", "tests", 5, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here";
    const bool acl = std::system(("setfacl -m u:nobody:r " + source + " 2>/dev/null").c_str()) == 0;
    const auto before = Xattrs(source);
    ASSERT_EQ(before.count("user.origin"), 1u);
    if (acl) {
        ASSERT_EQ(before.count("system.posix_acl_access"), 1u);
    }

    EXPECT_EQ(InsertMarker(FileLayer::System(), source, IdentityOf(source)), 0);
    EXPECT_EQ(ReadFile(source), kNew);
    EXPECT_EQ(Xattrs(source), before);

    // Where they cannot be given to a new file, the source keeps its inode.
    WriteFile(source, kOld);
    const auto inode = IdentityOf(source).inode;
    NoSetXattr refusing;
    EXPECT_EQ(InsertMarker(refusing, source, IdentityOf(source)), 0);
    EXPECT_EQ(ReadFile(source), kNew);
    EXPECT_EQ(IdentityOf(source).inode, inode);
    EXPECT_EQ(Xattrs(source), before);
    EXPECT_FALSE(Exists(dir.File(SourceRewrite::kTemporaryName)));
}

TEST(SourceRewrite, FileWithSeveralNamesIsRewrittenInPlace) {
    TempDir dir;
    std::string source = dir.File("main.c");
    std::string other = dir.File("other.c");
    WriteFile(source, kOld);
    ASSERT_EQ(::link(source.c_str(), other.c_str()), 0);
    FileIdentity before = IdentityOf(source);

    EXPECT_EQ(InsertMarker(FileLayer::System(), source, before), 0);
    EXPECT_EQ(ReadFile(source), kNew);
    EXPECT_EQ(ReadFile(other), kNew);
    EXPECT_EQ(IdentityOf(source).inode, before.inode);
    EXPECT_FALSE(Exists(dir.File(SourceRewrite::kTemporaryName)));

    // Shrinking in place leaves no tail of the old text.
    char buffer[16];
    SourceRewrite rewrite(FileLayer::System());
    ASSERT_EQ(rewrite.Begin(source, IdentityOf(source), buffer, sizeof buffer), 0);
    rewrite.CopyThrough(8);
    rewrite.SkipInput(static_cast<std::int64_t>(kMarker.size()));
    rewrite.CopyThrough(rewrite.InputSize());
    EXPECT_EQ(rewrite.Finish(), 0);
    EXPECT_EQ(ReadFile(other), kOld);
}

TEST(SourceRewrite, SourceChangedByAnotherProgramIsNotOverwritten) {
    TempDir dir;
    std::string source = dir.File("main.c");
    WriteFile(source, kOld);
    FileIdentity paginated = IdentityOf(source);

    // Changed between pagination and the save: nothing is written.
    WriteFile(source, kOld + "\r\nint d;");
    EXPECT_EQ(InsertMarker(FileLayer::System(), source, paginated), 1043);
    EXPECT_EQ(ReadFile(source), kOld + "\r\nint d;");
    EXPECT_FALSE(Exists(dir.File(SourceRewrite::kTemporaryName)));

    // Changed while the copy was made (an editor takes no lock).
    WriteFile(source, kOld);
    paginated = IdentityOf(source);
    char buffer[64];
    SourceRewrite rewrite(FileLayer::System());
    ASSERT_EQ(rewrite.Begin(source, paginated, buffer, sizeof buffer), 0);
    rewrite.CopyThrough(rewrite.InputSize());
    {
        std::ofstream out(source, std::ios::binary | std::ios::app);
        out << "\r\nint e;";
    }
    EXPECT_EQ(rewrite.Finish(), 1043);
    EXPECT_EQ(ReadFile(source), kOld + "\r\nint e;");
    EXPECT_FALSE(Exists(dir.File(SourceRewrite::kTemporaryName)));

    // Replaced by another file of the same size and time: another inode.
    WriteFile(source, kOld);
    paginated = IdentityOf(source);
    std::string replacement = dir.File("new.c");
    WriteFile(replacement, kOld);
    struct timespec times[2] = {{paginated.mtimeSeconds, paginated.mtimeNanoseconds},
                                {paginated.mtimeSeconds, paginated.mtimeNanoseconds}};
    ::utimensat(AT_FDCWD, replacement.c_str(), times, 0);
    ASSERT_EQ(::rename(replacement.c_str(), source.c_str()), 0);
    EXPECT_EQ(InsertMarker(FileLayer::System(), source, paginated), 1043);
    EXPECT_EQ(ReadFile(source), kOld);
}

TEST(SourceRewrite, AnotherRewriterInTheDirectoryIsASharingViolation) {
    TempDir dir;
    std::string source = dir.File("main.c");
    WriteFile(source, kOld);
    int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0); // another Marlinde reading a file there
    EXPECT_EQ(InsertMarker(FileLayer::System(), source, IdentityOf(source)), 1038);
    EXPECT_EQ(ReadFile(source), kOld);
    ::close(held);
    EXPECT_EQ(InsertMarker(FileLayer::System(), source, IdentityOf(source)), 0);
}

TEST(SourceRewrite, LeftoverTemporaryNameIsReplacedNotItsFile) {
    TempDir dir;
    std::string source = dir.File("main.c");
    std::string precious = dir.File("precious.txt");
    WriteFile(source, kOld);
    WriteFile(precious, "keep me");
    // A stale temporary file that happens to be another name of a user's file.
    ASSERT_EQ(::link(precious.c_str(), dir.File(SourceRewrite::kTemporaryName).c_str()), 0);
    EXPECT_EQ(InsertMarker(FileLayer::System(), source, IdentityOf(source)), 0);
    EXPECT_EQ(ReadFile(source), kNew);
    EXPECT_EQ(ReadFile(precious), "keep me");

    // A symbolic link planted under the temporary name (to a file, or to where
    // a file would be made) is never followed.
    std::string temporary = dir.File(SourceRewrite::kTemporaryName);
    for (const std::string& pointee : {precious, dir.File("made-by-us.c")}) {
        WriteFile(source, kOld);
        ASSERT_EQ(::symlink(pointee.c_str(), temporary.c_str()), 0);
        EXPECT_EQ(InsertMarker(FileLayer::System(), source, IdentityOf(source)), 0);
        EXPECT_EQ(ReadFile(source), kNew);
        EXPECT_EQ(ReadFile(precious), "keep me");
        EXPECT_FALSE(Exists(dir.File("made-by-us.c")));
        EXPECT_FALSE(Exists(temporary));
    }
    // Planted again between the removal of the old name and the creation: the
    // rewrite gives up and leaves both the link and the file it points to.
    struct Planting : FileLayer {
        std::string target;
        int Unlink(const char* path) override {
            int r = FileLayer::Unlink(path);
            if (std::string(path).ends_with(SourceRewrite::kTemporaryName)) {
                ::symlink(target.c_str(), path);
            }
            return r;
        }
    } planting;
    planting.target = precious;
    WriteFile(source, kOld);
    EXPECT_NE(InsertMarker(planting, source, IdentityOf(source)), 0);
    EXPECT_EQ(ReadFile(source), kOld);
    EXPECT_EQ(ReadFile(precious), "keep me");
    EXPECT_TRUE(fs::is_symlink(temporary));
    ::unlink(temporary.c_str());

    // The temporary name itself is never taken for a source.
    std::string named = dir.File(SourceRewrite::kTemporaryName);
    WriteFile(named, kOld);
    EXPECT_NE(InsertMarker(FileLayer::System(), named, IdentityOf(named)), 0);
    EXPECT_EQ(ReadFile(named), kOld);
}

TEST(SourceRewrite, NotARegularFileOrMissing) {
    TempDir dir;
    EXPECT_EQ(InsertMarker(FileLayer::System(), dir.File("none.c"), {}), 1029);
    fs::create_directory(dir.File("sub"));
    EXPECT_NE(InsertMarker(FileLayer::System(), dir.File("sub"), {}), 0);
    EXPECT_TRUE(fs::is_directory(dir.File("sub")));
    EXPECT_FALSE(Exists(dir.File(SourceRewrite::kTemporaryName)));
}

// Every call of the rewrite fails in turn, with each errno: the source is then
// byte for byte the old text (or, only when the failure came after the rename,
// the new one), and no temporary file is left after a reported failure.
TEST(SourceRewrite, EveryFailingCallLeavesOldOrNewText) {
    for (bool severalNames : {false, true}) {
        TempDir dir;
        std::string source = dir.File("main.c");
        std::string other = dir.File("other.c");
        std::string temporary = dir.File(SourceRewrite::kTemporaryName);

        test::FaultyFileLayer learn;
        WriteFile(source, kOld);
        if (severalNames) {
            ASSERT_EQ(::link(source.c_str(), other.c_str()), 0);
        }
        ASSERT_EQ(InsertMarker(learn, source, IdentityOf(source)), 0);
        ASSERT_EQ(ReadFile(source), kNew);
        int renameAt = learn.IndexOf("rename");
        int firstPWrite = learn.IndexOf("pwrite");
        std::size_t steps = learn.calls.size();
        ASSERT_GT(steps, 10u);

        for (int error : {ENOSPC, EIO, EPERM}) {
            for (std::size_t i = 0; i < steps; ++i) {
                SCOPED_TRACE("names " + std::to_string(severalNames + 1) + ", call " +
                             std::to_string(i) + " " + learn.calls[i] + ", errno " +
                             std::to_string(error));
                WriteFile(source, kOld); // in place: the other name sees it too
                ::chmod(source.c_str(), 0640);
                test::FaultyFileLayer faulty;
                faulty.failAt = static_cast<int>(i);
                faulty.failErrno = error;
                int result = InsertMarker(faulty, source, IdentityOf(source));
                std::string now = ReadFile(source);

                bool afterReplace = renameAt >= 0 && static_cast<int>(i) > renameAt;
                if (result == 0 || afterReplace) {
                    EXPECT_EQ(now, kNew);
                } else if (result == 1044) {
                    // In place and part way through: the whole new text is
                    // kept under a name that the next rewrite here leaves alone.
                    ASSERT_TRUE(severalNames);
                    EXPECT_GE(static_cast<int>(i), firstPWrite);
                    const std::string kept = source + ".~KORDEL~";
                    EXPECT_EQ(ReadFile(kept), kNew);
                    EXPECT_FALSE(Exists(temporary));
                    WriteFile(other + ".next", kOld);
                    EXPECT_EQ(InsertMarker(FileLayer::System(), other + ".next",
                                           IdentityOf(other + ".next")),
                              0);
                    EXPECT_EQ(ReadFile(kept), kNew);
                    ::unlink(kept.c_str());
                    ::unlink((other + ".next").c_str());
                } else {
                    EXPECT_EQ(now, kOld);
                }
                if (result != 0) {
                    EXPECT_FALSE(Exists(temporary));
                }
                // The spare name of an in-place rewrite stays only as a kept
                // copy, or when removing it was the call that failed.
                if (result == 0 && learn.calls[i] == "unlink") {
                    ::unlink((source + ".~KORDEL~").c_str());
                }
                EXPECT_FALSE(Exists(source + ".~KORDEL~"));
                struct stat st {};
                ASSERT_EQ(::stat(source.c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, 0640u);
                if (severalNames) {
                    EXPECT_EQ(ReadFile(other), now);
                }
            }
        }
    }
}
