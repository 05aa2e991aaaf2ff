/*
 * Checks the mapping between file categories and their one-character codes, and the list that ties
 * extensions to those codes. The list is one flat string of four-character entries: an extension
 * padded with blanks to three, then the code. Lookup and insertion both depend on that fixed step,
 * and insertion also on the order of the codes.
 */
#include "app/StandardList.h"
#include "app/FileCategory.h"

#include <gtest/gtest.h>

#include <string>

using namespace marlinde;

TEST(FileCategory, CodesBothWays) {
    // The position in this string is the category number, so '/' is 2 and '.' is 6.
    const std::string codes = ";'/#!{.";
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(CodeFromCategory(i), codes[i]);
        EXPECT_EQ(static_cast<int>(CategoryFromCode(codes[i])), i);
    }
    // Where char is signed, '\xff' is negative, so it must not end up as an index.
    for (char c : {'\0', 'a', ' ', '?', '\xff'}) {
        EXPECT_EQ(CategoryFromCode(c), FileCategory::DontKnow) << int(c);
    }
    for (int v : {7, 8, 9, 15, -1, 255}) {
        EXPECT_EQ(CodeFromCategory(v), '\0') << v;
    }
}

TEST(StandardList, FindMatchesWholePaddedExtensions) {
    const std::string list = kDefaultStandardList;
    struct Case {
        const char* extension;
        const char* entry;
    } cases[] = {
        {"c", "c  /"},   {"cpp", "cpp/"}, {"cp", ""}, {"h", "h  /"},    {"txt", "txt."},
        {"CPP", "cpp/"}, {"???", ""},     {"", ""},   {"cppx", "cpp/"}, {"for", "for!"},
    };
    // The extension is lowered, then padded or cut to three before comparing: "cp" becomes "cp "
    // and misses "cpp", while "cppx" becomes "cpp" and matches.
    for (const Case& c : cases) {
        EXPECT_EQ(FindStandardEntry(list, c.extension), c.entry) << c.extension;
    }
    EXPECT_EQ(FindStandardEntry("asm;???.", "???"), "???.");
    // A broken tail shorter than an entry never matches.
    EXPECT_EQ(FindStandardEntry("asm;c  ", "c"), "");
}

TEST(StandardList, InsertKeepsCategoriesGroupedAndOrdered) {
    struct Case {
        char code;
        const char* extension;
        const char* expected;
    } cases[] = {
        {'{', "pp",
         "asm;inc;bas'frm'c  /cpp/h  /rc /s  /f03!f08!f90!f95!for!pas{pp {awk.bat.def.mak.txt."},
        {'#', "dat",
         "asm;inc;bas'frm'c  /cpp/h  /rc /s  /f03!f08!f90!f95!for!pas{awk.bat.def.mak.txt.dat#"},
        {'/', "cc",
         "asm;inc;bas'frm'c  /cc /cpp/h  /rc /s  /f03!f08!f90!f95!for!pas{awk.bat.def.mak.txt."},
        {';', "a",
         "a  ;asm;inc;bas'frm'c  /cpp/h  /rc /s  /f03!f08!f90!f95!for!pas{awk.bat.def.mak.txt."},
        {'.', "zzz",
         "asm;inc;bas'frm'c  /cpp/h  /rc /s  /f03!f08!f90!f95!for!pas{awk.bat.def.mak.txt.zzz."},
        {'.', "???",
         "asm;inc;bas'frm'c  /cpp/h  /rc /s  /f03!f08!f90!f95!for!pas{???.awk.bat.def.mak.txt."},
    };
    for (const Case& c : cases) {
        std::string list = kDefaultStandardList;
        InsertStandardEntry(list, c.code, c.extension);
        EXPECT_EQ(list, c.expected) << c.extension;
    }
    std::string empty;
    InsertStandardEntry(empty, '.', "txt");
    EXPECT_EQ(empty, "txt.");
}
