#include "overview/DirectoryChooser.h"

#include "app/TempDir.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace marlinde {
namespace {

using test::TempDir;

std::vector<std::string> Names(const DirectoryChooser& chooser) {
    std::vector<std::string> names;
    for (const auto& line : chooser.lines())
        names.push_back(line.name + "/" + std::to_string(line.icon) + "/" +
                        std::to_string(line.indent));
    return names;
}

struct ChooserFixture : ::testing::Test {
    TempDir dir;
    std::string root = dir.path();
    ChooserFixture() {
        for (const char* d : {"a/b/c", "a/Zeta", "a/beta", "a/.hidden", "other/ram"})
            std::filesystem::create_directories(root + "/" + d);
        test::WriteFile(root + "/a/file.c", "int x;\n");
    }
    // The temporary directory is a drive of its own, so that the lines stay short.
    DirectoryChooser Chooser() {
        return DirectoryChooser({{"/", DriveType::Fixed, "/"}, {root, DriveType::Ram, root}});
    }
};

TEST_F(ChooserFixture, LinesAreThePathThenItsSubdirectoriesSortedWithoutHiddenOnes) {
    DirectoryChooser chooser = Chooser();
    ASSERT_EQ(chooser.SetPath(root + "/a/"), 0);
    EXPECT_EQ(chooser.path(), root + "/a");
    EXPECT_EQ(chooser.drive(), 1);
    EXPECT_EQ(chooser.currentLevel(), 1);
    EXPECT_EQ(Names(chooser),
              (std::vector<std::string>{root + "/6/0", "a/7/1", "b/8/2", "beta/8/2", "Zeta/8/2"}));
}

TEST_F(ChooserFixture, MovingUpAndDown) {
    DirectoryChooser chooser = Chooser();
    ASSERT_EQ(chooser.SetPath(root + "/a/b/c"), 0);
    EXPECT_EQ(chooser.currentLevel(), 3);
    // Up to a level above, to the drive itself, and down again.
    ASSERT_EQ(chooser.Move(1), 0);
    EXPECT_EQ(chooser.path(), root + "/a");
    ASSERT_EQ(chooser.Move(0), 0);
    EXPECT_EQ(chooser.path(), root);
    EXPECT_EQ(chooser.currentLevel(), 0);
    ASSERT_EQ(chooser.Move(2), 0); // "other" after "a"
    EXPECT_EQ(chooser.path(), root + "/other");
    // The current level itself and a line past the end change nothing.
    EXPECT_EQ(chooser.Move(1), 0);
    EXPECT_EQ(chooser.Move(99), 0);
    EXPECT_EQ(chooser.path(), root + "/other");
    // On the root drive the first line is "/" and the components follow.
    ASSERT_EQ(chooser.ChangeDrive(0), 0);
    EXPECT_EQ(chooser.path(), "/");
    EXPECT_EQ(chooser.lines().front().name, "/");
    EXPECT_EQ(chooser.lines().front().icon, 7);
}

// Runs `body` as a user whom permission bits hold back: this process, or,
// for root, a child that has dropped to the unprivileged user first. The
// body's result comes back through a pipe; nullopt when no such user could
// be had.
std::optional<int> AsUnprivileged(const std::function<int()>& body) {
    if (::geteuid() != 0)
        return body();
    int pipe[2];
    if (::pipe(pipe) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        constexpr uid_t kNobody = 65534;
        int result = -1;
        if (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0)
            result = body();
        const ssize_t written = ::write(pipe[1], &result, sizeof result);
        ::_exit(written == sizeof result ? 0 : 1);
    }
    ::close(pipe[1]);
    int result = -1;
    const bool read = child > 0 && ::read(pipe[0], &result, sizeof result) == sizeof result;
    ::close(pipe[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    return read && result != -1 ? std::optional<int>(result) : std::nullopt;
}

TEST_F(ChooserFixture, AnUnreadableDirectoryGivesItsMessageAndNothingMoves) {
    // The way down must stay open to the unprivileged user; only beta is shut.
    ::chmod(root.c_str(), 0755);
    ::chmod((root + "/a").c_str(), 0755);
    ::chmod((root + "/a/beta").c_str(), 0);
    const std::optional<int> moved = AsUnprivileged([&] {
        DirectoryChooser chooser = Chooser();
        if (chooser.SetPath(root + "/a") != 0)
            return 1;
        const auto before = Names(chooser);
        const int result = chooser.Move(3); // "beta"
        // Refused without a trace: the path and the lines are as they were.
        return chooser.path() == root + "/a" && Names(chooser) == before ? result : 2;
    });
    ::chmod((root + "/a/beta").c_str(), 0755);
    ASSERT_TRUE(moved.has_value()) << "no unprivileged user to run as";
    EXPECT_EQ(*moved, 1032);
}

TEST_F(ChooserFixture, AVanishedDirectoryGivesItsMessage) {
    DirectoryChooser chooser = Chooser();
    ASSERT_EQ(chooser.SetPath(root + "/a"), 0);
    std::filesystem::remove_all(root + "/a/b");
    EXPECT_EQ(chooser.Move(2), 1029);
    EXPECT_EQ(chooser.path(), root + "/a");
}

TEST_F(ChooserFixture, DrivesAreRealFileSystemsRootAndHomeOnceEachWithoutVanishedOnes) {
    const std::vector<MountEntry> mounts = {
        {"/dev/sda1", "/", "ext4", false},
        {"proc", "/proc", "proc", false},
        {"tmpfs", root + "/a", "tmpfs", false},
        {"server:/export", root + "/other", "nfs4", false},
        {"/dev/sr0", root + "/gone", "iso9660", true}, // no longer there
        {"/dev/sdb1", root + "/a", "ext4", false},     // mounted over: listed once, as ext4
        {"tmpfs", root + "/other/ram", "tmpfs", false},
    };
    const auto drives = ListDrives(mounts, root + "/a/b", [](const std::string& point) {
        return point == "/" ? std::string("rootfs") : std::string("LABEL");
    });
    std::vector<std::string> texts;
    for (const auto& d : drives)
        texts.push_back(d.text + "|" + std::to_string(DriveIcon(d.type)));
    EXPECT_EQ(texts,
              (std::vector<std::string>{"/ rootfs|1", root + "/a LABEL|1", root + "/a/b LABEL|1",
                                        root + "/other LABEL|5", root + "/other/ram LABEL|2"}));
}

} // namespace
} // namespace marlinde
