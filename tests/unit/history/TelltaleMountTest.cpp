// Real mounts: a full disk and a read-only file system. Skipped where this
// process may not mount.
#include "TelltaleTestSupport.h"

#include "history/TelltaleImage.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace marlinde {
namespace {

using namespace marlinde::testing;

// A small tmpfs over a fresh directory, unmounted at the end.
class TinyMount {
public:
    explicit TinyMount(const std::string& options) {
        mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~TinyMount() {
        if (mounted_)
            ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& path() const { return dir_.path(); }
    std::string operator/(const std::string& name) const { return dir_ / name; }
    bool Remount(const std::string& options) {
        return ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
    }

private:
    TempDir dir_;
    bool mounted_ = false;
};

TEST(TelltaleMount, AFullDiskKeepsTheOldFile) {
    TinyMount disk("size=64k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount here";
    Touch(disk / "a.c");
    Touch(disk / "big.txt");
    std::vector<PageEntry> pages;
    for (int i = 1; i <= 3000; ++i)
        pages.push_back(PageEntry{i << 16, static_cast<uint32_t>(i)});
    History h(disk.path());
    h.Print("a.c", Pages({1}), Pages({1}));
    ASSERT_EQ(h.telltale.Write(), 0);
    const auto old = ReadBytes(disk / "marlinde.tta");
    // Fill the disk, leaving less than the new file needs.
    WriteBytes(disk / "filler", std::vector<uint8_t>(40 * 1024, 'f'));

    // A full disk is said as such (no question about a file in use), and the
    // write is given up as Cancel gives it up.
    h.Print("big.txt", pages, pages);
    EXPECT_EQ(h.telltale.Write(), 1040);
    EXPECT_EQ(h.prompts.asked, (std::vector<int>{1040}));
    EXPECT_EQ(ReadBytes(disk / "marlinde.tta"), old);
    EXPECT_FALSE(std::filesystem::exists(disk / ".marlinde.tta.new"));

    // Space made, the next write goes through.
    std::filesystem::remove(disk / "filler");
    EXPECT_EQ(h.telltale.Write(), 0);
    EXPECT_EQ(ReadBytes(disk / "autosave.tta"), old);
    EXPECT_EQ(h.telltale.Status(h.Entry("big.txt")), TelltaleStatus::Unchanged);
}

TEST(TelltaleMount, AReadOnlyFileSystemIsNeverWritten) {
    TinyMount disk("size=64k");
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount here";
    Touch(disk / "a.c");
    {
        History h(disk.path());
        h.Print("a.c", Pages({1}), Pages({1}));
        ASSERT_EQ(h.telltale.Write(), 0);
        h.Print("a.c", Pages({1, 2}), Pages({1, 2}));
        ASSERT_EQ(h.telltale.Write(), 0);
    }
    const auto telltale = ReadBytes(disk / "marlinde.tta");
    const auto autosave = ReadBytes(disk / "autosave.tta");
    ASSERT_TRUE(disk.Remount("ro"));

    History h(disk.path());
    EXPECT_FALSE(h.directory.IsWritable());
    EXPECT_EQ(h.telltale.Status(h.Entry("a.c")), TelltaleStatus::Unchanged); // still read
    h.Print("a.c", Pages({1, 2, 3}), Pages({3}));
    EXPECT_EQ(h.telltale.Write(), 0);
    EXPECT_EQ(h.telltale.PendingCount(), 0u);
    EXPECT_TRUE(h.prompts.asked.empty());
    EXPECT_EQ(ReadBytes(disk / "marlinde.tta"), telltale);
    EXPECT_EQ(ReadBytes(disk / "autosave.tta"), autosave);
}

} // namespace
} // namespace marlinde
