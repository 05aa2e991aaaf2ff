/*
 * Checks the reading of a mount table, the choice of the mount that holds a path, the drive type
 * and volume label derived from it, and the queries on directories and files. The tables are texts
 * or files made by the tests, so the results do not hang on what the machine has mounted. Tests
 * that need real paths build them inside a TempDir, which lasts as long as the test body.
 */
#include "engine/Drives.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace marlinde;
namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string.
        // canonical then resolves symbolic links in the temporary path, so mount points built from
        // it are real paths.
        std::string pattern = (fs::temp_directory_path() / "marlinde-drives-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = fs::canonical(pattern);
    }
    ~TempDir() {
        // The overload with an error code reports failure without throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Binary mode writes the text byte for byte, and the stream closes on return, so the content can
// be read back at once.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace

// Six lines give four entries: the one-word line and the blank line are dropped, while a line
// without the two trailing numbers and a last line without a newline both count. Octal escapes are
// decoded in device and mount point: \040 is 32, a space, and \134 is 92, a backslash.
TEST(Drives, ParseMounts) {
    const auto mounts = ParseMounts("/dev/sda1 / ext4 rw,relatime 0 0\n"
                                    "garbage\n"
                                    "\n"
                                    "//nas/my\\040share /mnt/my\\040share cifs ro,vers=3 0 0\n"
                                    "tmpfs /run tmpfs rw\n"
                                    "/dev/sr0 /media/ann/DISC\\134X iso9660 ro");
    // Must stop the test on failure, since the checks below index up to mounts[3].
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0].device, "/dev/sda1");
    EXPECT_FALSE(mounts[0].readOnly);
    EXPECT_EQ(mounts[1].device, "//nas/my share");
    EXPECT_EQ(mounts[1].mountPoint, "/mnt/my share");
    EXPECT_EQ(mounts[1].type, "cifs");
    EXPECT_TRUE(mounts[1].readOnly);
    EXPECT_EQ(mounts[3].mountPoint, "/media/ann/DISC\\X");
    EXPECT_TRUE(mounts[3].readOnly);
}

TEST(Drives, MountOfTakesTheLongestAndTheLatestMountPoint) {
    TempDir tmp;
    const std::string root = tmp.path().string();
    fs::create_directories(tmp.path() / "a" / "b");
    fs::create_directories(tmp.path() / "ab");
    // The directory "a" is mounted twice, and the later line wins because a later mount hides the
    // earlier one. The root entry matches every absolute path, so it is the answer only when
    // nothing longer fits.
    const auto mounts = ParseMounts("/dev/sda1 / ext4 rw\n"
                                    "/dev/sdb1 " +
                                    root +
                                    "/a ext4 rw\n"
                                    "/dev/sdc1 " +
                                    root + "/a xfs rw\n");
    EXPECT_EQ(MountOf(root + "/a/b", mounts)->device, "/dev/sdc1");
    EXPECT_EQ(MountOf(root + "/a", mounts)->device, "/dev/sdc1");
    EXPECT_EQ(MountOf(root + "/ab", mounts)->device, "/dev/sda1"); // not under /a
    // The path need not exist: the missing tail still belongs to the mount above it.
    EXPECT_EQ(MountOf(root + "/a/missing/file.c", mounts)->device, "/dev/sdc1");
    EXPECT_FALSE(MountOf("", mounts));
    EXPECT_FALSE(MountOf(root, {}));
}

TEST(Drives, DriveTypeOf) {
    struct Case {
        const char* type;
        const char* point;
        DriveType expected;
    };
    // Both fields count: ext4 is Fixed at "/" but Removable under /run/media, whereas iso9660
    // stays CdRom even under /media, so there the file system type outweighs the place.
    const Case cases[] = {
        {"ext4", "/", DriveType::Fixed},
        {"btrfs", "/home", DriveType::Fixed},
        {"tmpfs", "/tmp", DriveType::Ram},
        {"iso9660", "/media/cd", DriveType::CdRom},
        {"udf", "/mnt/dvd", DriveType::CdRom},
        {"vfat", "/media/ann/USB", DriveType::Removable},
        {"ext4", "/run/media/x", DriveType::Removable},
        {"nfs4", "/net", DriveType::Network},
        {"fuse.sshfs", "/mnt/s", DriveType::Network},
        {"proc", "/proc", DriveType::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveTypeOf(MountEntry{"dev", c.point, c.type, false}), c.expected) << c.type;
}

TEST(Drives, VolumeLabel) {
    TempDir tmp;
    const fs::path& root = tmp.path();
    fs::create_directories(root / "dev");
    fs::create_directories(root / "by-label");
    for (const char* dir : {"disk", "net", "plain", "ram", "long"})
        fs::create_directories(root / dir);
    // Empty regular files stand in for device nodes; only their paths matter for matching the
    // links.
    for (const char* device : {"sdb1", "sdc1", "sdd1"})
        WriteFile(root / "dev" / device, "");
    // The link name holds the four characters \x20, the hexadecimal escape for a space, hence the
    // label "My Disk" below. The target is relative to by-label, so it has to be resolved before
    // it can equal the device path in the table.
    fs::create_symlink("../dev/sdb1", root / "by-label" / "My\\x20Disk");
    fs::create_symlink("../dev/sdd1", root / "by-label" / std::string(70, 'L'));
    // A link whose target is missing must not upset the lookup of the other labels.
    fs::create_symlink("../dev/missing", root / "by-label" / "Dangling");
    const std::string r = root.string();
    WriteFile(root / "mounts", r + "/dev/sdb1 " + r + "/disk ext4 rw 0 0\n" + "server:/export " +
                                   r + "/net nfs4 rw 0 0\n" + r + "/dev/sdc1 " + r +
                                   "/plain ext4 rw 0 0\n" + "tmpfs " + r + "/ram tmpfs rw 0 0\n" +
                                   r + "/dev/sdd1 " + r + "/long ext4 rw 0 0\n");
    const std::string mounts = r + "/mounts";
    const std::string labels = r + "/by-label";
    EXPECT_EQ(VolumeLabel(r + "/disk/src/main.c", mounts, labels), "My Disk");
    // A network mount has no label link and is named by its source instead.
    EXPECT_EQ(VolumeLabel(r + "/net", mounts, labels), "server:/export");
    // Neither a device without a link nor a memory file system has a label, which gives an empty
    // string and not an error.
    EXPECT_EQ(VolumeLabel(r + "/plain", mounts, labels), "");
    EXPECT_EQ(VolumeLabel(r + "/ram", mounts, labels), "");
    // The label of 70 characters is cut to 64.
    EXPECT_EQ(VolumeLabel(r + "/long", mounts, labels), std::string(64, 'L'));
    EXPECT_EQ(VolumeLabel(r + "/disk", r + "/no-such-file", labels), "");
    EXPECT_EQ(VolumeLabel(r + "/disk", mounts, r + "/no-such-dir"), "");
}

TEST(Drives, DirectoryExistsAndPathStatus) {
    TempDir tmp;
    const std::string dir = tmp.path().string();
    WriteFile(tmp.path() / "f.c", "12345");
    EXPECT_TRUE(DirectoryExists(dir));
    EXPECT_TRUE(DirectoryExists("/"));
    EXPECT_FALSE(DirectoryExists(""));
    EXPECT_FALSE(DirectoryExists(dir + "/f.c"));
    EXPECT_FALSE(DirectoryExists(dir + "/missing"));

    PathStatus status;
    ASSERT_TRUE(GetPathStatus(dir + "/f.c", status));
    EXPECT_TRUE(status.isRegularFile);
    EXPECT_FALSE(status.isDirectory);
    EXPECT_EQ(status.size, 5u);
    EXPECT_GT(status.modified, 0);
    ASSERT_TRUE(GetPathStatus(dir, status));
    EXPECT_TRUE(status.isDirectory);
    // This replaces all permission bits, leaving read for the owner alone. TempDir can still
    // remove the file, as deletion needs write permission on the directory, not on the file.
    fs::permissions(tmp.path() / "f.c", fs::perms::owner_read);
    ASSERT_TRUE(GetPathStatus(dir + "/f.c", status));
    EXPECT_TRUE(status.readOnly);
    EXPECT_FALSE(GetPathStatus(dir + "/missing", status));
    EXPECT_FALSE(GetPathStatus("", status));
}
