/*
 * Fixes the rules for matching file name patterns, validating names and extensions, splitting
 * paths and writing bytes as hex digits. The pattern and validation tests walk tables of cases and
 * use EXPECT, so one failing row does not hide the rows after it, and the row's text is added to
 * the failure message. Both validators answer with nullopt for accepted text, otherwise with the
 * zero-based offset of the first character they refuse.
 */
#include "app/FileNames.h"

#include <gtest/gtest.h>

#include <string>

using namespace marlinde;

// Letter case is ignored, blanks separate the patterns, and one matching pattern is enough. A list
// without patterns matches nothing. "X*." accepts XFILE and X. but not XFILE.C, because the final
// period asks for an empty extension.
TEST(FileNames, MatchWildcardList) {
    struct Case {
        const char* name;
        const char* list;
        bool match;
    };
    const Case cases[] = {
        {"MAIN.C", "*.C *.H", true},
        {"defs.h", "*.C *.H", true},
        {"main.cpp", "*.C *.H", false},
        {"MAKEFILE", "MAKE*", true},
        {"MAKE.BAT", "MAKE*", true},
        {"READ1.ME", "READ?.ME", true},
        {"READ.ME", "READ?.ME", false},
        {"Readme.txt", "readme.TXT", true},
        {"anything", "", false},
        {"anything", "   ", false},
        {"noperiod", "*.*", true},
        {"a.b", "  x.y   *.*", true},
        {"XFILE", "X*.", true},
        {"XFILE.C", "X*.", false},
        {"X.", "X*.", true},
        {"FILE", "*.C", false},
        {"abc", "a*c", true},
        {"abc.d", "a*d", false}, // "*" stops at the period
        {"ab", "a*c", false},
        {"main.c", "*", true},
        {"main.c", "m*??", true},
        {"main.c", "????.?", true},
        {"mai.c", "????.?", false},
        {"main.c", "main", false},
        {"main", "main.c", false},
        // Real names with several periods: "*." matches the last extension.
        {"archive.tar.gz", "*.gz", true},
        {"archive.tar.gz", "*.tar", false},
        {"archive.tar.gz", "*.tar.gz", true},
        {"a.b.c", "X*.", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchWildcardList(c.name, c.list), c.match) << c.name << " / " << c.list;
}

// At most eight characters may stand before the period and three after it: ABCDEFGHI fails at 8,
// its ninth character, and A.TEXT at 5, its fourth extension character. The flag only admits
// wildcards; a blank or a plus sign is refused even when it is set.
TEST(FileNames, ValidateWildcardName) {
    struct Case {
        const char* text;
        bool wildcards;
        std::optional<std::size_t> invalidAt;
    };
    const Case cases[] = {
        {"ABCDEFGH", false, std::nullopt},
        {"ABCDEFGH.TXT", false, std::nullopt},
        {"A.", false, std::nullopt},
        {"*.C", true, std::nullopt},
        {"{a}~'!@#.$%^", false, std::nullopt},
        {"ABCDEFGHI", false, 8},
        {".C", false, 0},
        {"", true, 0},
        {"A.TEXT", false, 5},
        {"*.C", false, 0},
        {"A?", false, 1},
        {"AB+C", true, 2},
        {"A.B.C", false, 3},
        {"A B", true, 1},
        {"\xc3\xa9", false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateWildcardName(c.text, c.wildcards), c.invalidAt) << c.text;
}

TEST(FileNames, ValidateExtension) {
    struct Case {
        const char* text;
        std::optional<std::size_t> invalidAt;
    };
    const Case cases[] = {
        {"???", std::nullopt},
        {"c", std::nullopt},
        {"cpp", std::nullopt},
        {"{}$", std::nullopt},
        {"text", 3},
        {"c+", 1},
        {"", 0},
        {"c??", 1},
        {"??", 0},
        {".c", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateExtension(c.text), c.invalidAt) << c.text;
}

TEST(FileNames, PathParts) {
    EXPECT_EQ(DirectoryPart("/home/ann/src/main.c"), "/home/ann/src");
    EXPECT_EQ(NamePart("/home/ann/src/main.c"), "main.c");
    // A file directly under the root keeps the slash as its directory, which tells it apart from a
    // bare name, whose directory is empty.
    EXPECT_EQ(DirectoryPart("/main.c"), "/");
    EXPECT_EQ(NamePart("/main.c"), "main.c");
    EXPECT_EQ(DirectoryPart("main.c"), "");
    EXPECT_EQ(NamePart("main.c"), "main.c");
    EXPECT_EQ(DirectoryPart(""), "");
    EXPECT_EQ(NamePart("/home/ann/"), "");
}

TEST(FileNames, HexEncode) {
    const std::uint8_t bytes[] = {0x00, 0x7f, 0xa5, 0xff, 0x10};
    EXPECT_EQ(HexEncode(bytes, 5), "007FA5FF10");
    EXPECT_EQ(HexEncode(bytes, 0), "");
    // Three bytes give six digits, and the seventh place holds the terminating zero that
    // EXPECT_STREQ depends on.
    char out[7];
    HexEncode(bytes + 2, 3, out);
    EXPECT_STREQ(out, "A5FF10");
}
