/*
 * Checks the directory entry type: the short key made from a file name, its 24-byte encoded form,
 * the sort orders, and the directory search with its attribute mask. Names go in through FromName
 * and come back as KeyText, the lower-case key of at most 8 + 3 characters, or as Text, the name
 * as the user sees it. The search test builds one directory holding each kind of entry, lists it
 * under several masks, and then uses those lists as the expected result for single-name lookups.
 */
#include "TelltaleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace marlinde {
namespace {

using namespace marlinde::testing;

TEST(ZFileEntry, KeysTextsAndTheEncodedForm) {
    const ZFileEntry readme = ZFileEntry::FromName("README", true, 5);
    // Not a lower-case 8.3 name, so it gets a hashed base; no extension.
    EXPECT_EQ(readme.ext, (std::array<uint8_t, 3>{0x80, 0, 0}));
    // Three lower-cased letters and a tilde start a hashed base; the hashed rest is not pinned
    // here. Text still gives the real name, with its capitals.
    EXPECT_EQ(readme.KeyText().substr(0, 4), "rea~");
    EXPECT_EQ(readme.Text(), "README");

    const ZFileEntry own = ZFileEntry::FromName("readme", true, 5);
    EXPECT_EQ(own.ext, (std::array<uint8_t, 3>{0x80, 0, 0}));
    EXPECT_EQ(own.KeyText(), "readme"); // no period without an extension
    EXPECT_EQ(own.nameLength, 6);

    const ZFileEntry c = ZFileEntry::FromName("main.c", true, 0x01020304);
    uint8_t bytes[24];
    // Filled with a value that does not occur in the expected bytes, so a byte that Encode leaves
    // unwritten fails the comparison.
    std::fill(std::begin(bytes), std::end(bytes), 0xEE);
    c.Encode(bytes);
    // Eight zero bytes, then the base padded with spaces to eight, the extension padded with zeros
    // to three, the base length (4 for "main") and the time with its low byte first: 0x01020304
    // becomes 4, 3, 2, 1. The first byte of base and extension also carries the 0x80 bit.
    const uint8_t expected[24] = {0,          0,   0,   0,   0,   0,   0,   0,
                                  'm' | 0x80, 'a', 'i', 'n', ' ', ' ', ' ', ' ',
                                  'c' | 0x80, 0,   0,   4,   4,   3,   2,   1};
    EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), expected));
    const ZFileEntry back = ZFileEntry::Decode(bytes);
    EXPECT_EQ(back.Key(), c.Key());
    EXPECT_EQ(back.time, c.time);
    EXPECT_EQ(back.Text(), "main.c"); // from the key when there is no real name

    // Long and mixed-case names: deterministic keys within 8 + 3.
    for (const char* name : {"Main.java", "a very long file name.cpp", "MiXeD.Txt"}) {
        const ZFileEntry a = ZFileEntry::FromName(name, true, 0);
        const ZFileEntry b = ZFileEntry::FromName(name, true, 0);
        EXPECT_EQ(a.Key(), b.Key()) << name;
        EXPECT_LE(a.nameLength, 8) << name;
        const std::string key = a.KeyText();
        EXPECT_TRUE(std::none_of(key.begin(), key.end(), [](char ch) {
            return ch >= 'A' && ch <= 'Z';
        })) << name;
    }
    EXPECT_EQ(ZFileEntry::FromName("Main.java", true, 0).KeyText().substr(0, 4), "mai~");
    // A hashed base fills all eight places, so the period is at index 8, and "java" is cut to
    // three letters.
    EXPECT_EQ(ZFileEntry::FromName("Main.java", true, 0).KeyText().substr(8), ".jav");

    // Garbage name lengths from a record never read past the name.
    ZFileEntry odd = ZFileEntry::FromKey("abc", "", true, 0);
    odd.nameLength = 255;
    // The length 255 is cut to the eight places of the base, and without an extension no period is
    // added.
    EXPECT_EQ(odd.KeyText().size(), 8u);

    const ZFileEntry any = ZFileEntry::AnyWithExtension("pas");
    EXPECT_EQ(any.KeyText(), "????????.pas");
    EXPECT_FALSE(any.IsFile());
    EXPECT_EQ(any.time, 0u);
}

TEST(ZFileEntry, BothOrdersPutDirectoriesFirst) {
    // Named to come last alphabetically, so it can only sort first because it is a directory.
    const ZFileEntry dir = ZFileEntry::FromName("zzz", false, 0);
    // The names are picked so that the two orders disagree: by name a.pas leads, by extension
    // b.asm does.
    const ZFileEntry a = ZFileEntry::FromName("b.asm", true, 0);
    const ZFileEntry b = ZFileEntry::FromName("a.pas", true, 0);
    EXPECT_LT(ZFileEntry::CompareNameOrder(dir, a), 0);
    EXPECT_LT(ZFileEntry::CompareExtensionOrder(dir, a), 0);
    EXPECT_LT(ZFileEntry::CompareNameOrder(b, a), 0);      // a.pas before b.asm
    EXPECT_LT(ZFileEntry::CompareExtensionOrder(a, b), 0); // asm before pas

    std::vector<ZFileEntry> list{
        ZFileEntry::FromName("beta.C", true, 0), ZFileEntry::FromName("Alpha.h", true, 0),
        ZFileEntry::FromName("src", false, 0), ZFileEntry::FromName("alpha.c", true, 0)};
    auto names = [&](bool byExtension) {
        // The list is sorted in place, so the second call starts from the order the first one
        // left; the result must not depend on that.
        std::sort(list.begin(), list.end(), [&](const auto& x, const auto& y) {
            return ZFileEntry::ListBefore(x, y, byExtension);
        });
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(e.Text());
        return out;
    };
    // Case is ignored: comparing plain bytes would put "Alpha.h" before "alpha.c". By extension,
    // "beta.C" likewise joins "alpha.c" ahead of the .h file.
    EXPECT_EQ(names(false), (std::vector<std::string>{"src", "alpha.c", "Alpha.h", "beta.C"}));
    EXPECT_EQ(names(true), (std::vector<std::string>{"src", "alpha.c", "beta.C", "Alpha.h"}));
}

TEST(ZFileEntry, DirectorySearchFollowsTheAttributeMask) {
    TempDir dir;
    Touch(dir / "plain.c");
    Touch(dir / ".hidden");
    Touch(dir / "locked.txt");
    ::chmod((dir / "locked.txt").c_str(), 0444);
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_directory(dir / ".git");
    ::mkfifo((dir / "pipe").c_str(), 0644);
    // One link leads nowhere and is not listed under any of these masks; the other is listed like
    // the plain file it points to.
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");
    std::filesystem::create_symlink(dir / "plain.c", dir / "link.c");

    auto search = [&](unsigned mask) {
        std::vector<ZFileEntry> found;
        EXPECT_EQ(ZFileEntry::SearchDirectory(dir.path(), mask, found), 0);
        std::vector<std::string> names;
        for (const auto& e : found)
            names.push_back(e.Text() + (e.IsFile() ? "" : "/"));
        // The file system returns names in no fixed order, so they are sorted before comparing.
        // The slash added above marks entries that are not files.
        std::sort(names.begin(), names.end());
        return names;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(search(kAttrReadOnly | kAttrArchive), (V{"link.c", "locked.txt", "plain.c"}));
    // Without the read-only bit in the mask, locked.txt drops out, as its mode 0444 lets nobody
    // write.
    EXPECT_EQ(search(kAttrArchive), (V{"link.c", "plain.c"}));
    // The directory bit brings in sub but not .git, whose leading dot makes it hidden as well.
    EXPECT_EQ(search(kAttrReadOnly | kAttrDirectory | kAttrArchive),
              (V{"link.c", "locked.txt", "plain.c", "sub/"}));
    // Only the full mask lists the pipe, which counts as a file here and so gets no slash.
    EXPECT_EQ(search(kAttrAll),
              (V{".git/", ".hidden", "link.c", "locked.txt", "pipe", "plain.c", "sub/"}));

    std::vector<ZFileEntry> none;
    EXPECT_EQ(ZFileEntry::SearchDirectory(dir / "missing", kAttrAll, none), 1029);

    // One name looked up alone gives what the search lists for it, or 1029.
    for (unsigned mask :
         {kAttrReadOnly | kAttrArchive | kAttrHidden, unsigned{kAttrArchive}, unsigned{kAttrAll}}) {
        const V listed = search(mask);
        // The last four names must give 1029 under every mask: a name that does not exist, the
        // directory itself, its parent, and a path with a slash, since the search lists single
        // names from this directory only.
        for (const char* name : {"plain.c", ".hidden", "locked.txt", "sub", ".git", "pipe",
                                 "dangling", "link.c", "absent", ".", "..", "sub/x"}) {
            ZFileEntry e;
            const int found = ZFileEntry::FindInDirectory(dir.path(), name, mask, e);
            const std::string shown = std::string(name) + (found == 0 && !e.IsFile() ? "/" : "");
            const bool inList = std::find(listed.begin(), listed.end(), shown) != listed.end();
            EXPECT_EQ(found, inList ? 0 : 1029) << name << " mask " << mask;
            if (found == 0) {
                EXPECT_EQ(e.Text(), name);
            }
        }
    }
    ZFileEntry e;
    // A missing directory gives the same 1029 as a missing name, matching what the full search
    // returns for it.
    EXPECT_EQ(ZFileEntry::FindInDirectory(dir / "missing", "plain.c", kAttrAll, e), 1029);
}

} // namespace
} // namespace marlinde
