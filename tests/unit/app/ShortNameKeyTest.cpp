/*
 * Pins how file names become short keys and how extensions become classes. The hash is first
 * checked alone against known FNV-1a values, then the table checks whole keys, whose hashed part
 * rests on it. If both tests fail, look at the hash; if the table alone fails, look at how the key
 * is put together.
 */
#include "app/ShortNameKey.h"

#include <gtest/gtest.h>

#include <string>

using namespace marlinde;

// The fold of 32-bit FNV-1a; the reference values of FNV-1a itself are the
// published ones ("" 0x811c9dc5, "a" 0xe40c292c, "foobar" 0xbf9cf968).
TEST(ShortNameKey, NameHashIsFoldedFnv1a) {
    // The top 12 bits are XORed into the low 20, so for "a" 0xe40 ^ 0xc292c gives 0xc276c.
    auto fold = [](std::uint32_t h) { return (h >> 20) ^ (h & 0xFFFFFu); };
    EXPECT_EQ(NameHash20(""), fold(0x811c9dc5u));
    EXPECT_EQ(NameHash20("a"), fold(0xe40c292cu));
    EXPECT_EQ(NameHash20("foobar"), fold(0xbf9cf968u));
}

// Keys are stored in telltale files: these must never change.
TEST(ShortNameKey, Mapping) {
    struct Case {
        const char* real;
        const char* name;
        const char* ext;
    };
    // A hashed key is up to three kept characters in lower case, "~" and the 20 bits as four
    // base-32 digits (0-9, then a-v). The hash covers the name as spelled, dot and case included:
    // "a." hashes to 0x01248e26, folds to 0x48e34, and its five-bit groups 9, 3, 17, 20 are
    // written "93hk".
    const Case cases[] = {
        // Lower-case 8.3 names are their own keys.
        {"main.c", "main", "c"},
        {"makefile", "makefile", ""},
        {"makefile.am", "makefile", "am"},
        {"a~1.{_}", "a~1", "{_}"},
        {"12345678.123", "12345678", "123"},
        // Everything else is hashed.
        {"Main.java", "mai~6ile", "jav"},
        {"README", "rea~5bij", ""},
        {"Main.c", "mai~jocu", "c"},
        {"main.C", "mai~sse4", "c"},
        {"verylongname.c", "ver~k1h7", "c"},
        {"x.tar.gz", "xta~02u1", "gz"},
        {".bashrc", "bas~52rf", ""},
        {"a.", "a~93hk", ""},
        {"my file.c++", "myf~7r2f", "c"},
        {"\xc3\xa9t\xc3\xa9.txt", "t~mq7s", "txt"},
        {"+++", "~si7b", ""},
        {"", "~p5ek", ""},
    };
    for (const Case& c : cases) {
        const ShortNameKey key = ShortNameKeyOf(c.real);
        EXPECT_EQ(key.name, c.name) << c.real;
        EXPECT_EQ(key.ext, c.ext) << c.real;
        // Three characters, "~" and four digits reach this limit exactly.
        EXPECT_LE(key.name.size(), 8u);
        EXPECT_LE(key.ext.size(), 3u);
    }
}

TEST(ShortNameKey, NamesThatDifferOnlyInCaseGetDifferentKeys) {
    EXPECT_NE(ShortNameKeyOf("Main.c"), ShortNameKeyOf("main.c"));
    EXPECT_NE(ShortNameKeyOf("MAIN.C"), ShortNameKeyOf("Main.c"));
    EXPECT_NE(ShortNameKeyOf("a."), ShortNameKeyOf("a"));
}

TEST(ShortNameKey, ClassificationExtension) {
    EXPECT_EQ(ClassificationExtension("main.cpp"), "cpp");
    EXPECT_EQ(ClassificationExtension("Main.CPP"), "cpp");
    EXPECT_EQ(ClassificationExtension("parser.java"), "jav");
    EXPECT_EQ(ClassificationExtension("README"), "???");
    EXPECT_EQ(ClassificationExtension(".profile"), "???");
    EXPECT_EQ(ClassificationExtension("notes."), "???");
}
