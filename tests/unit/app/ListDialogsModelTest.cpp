/*
 * Covers the text handling behind the list dialogs: accepting a typed wildcard list, keeping a
 * history of such lists in a Profile, and converting between a standard list and its separate edit
 * fields. Refusals carry a character offset, and for the fields also a field index and a message
 * number, so a caller can point at the offending text.
 */
#include "app/Profile.h"
#include "app/StandardExtensionFields.h"
#include "app/StandardList.h"
#include "app/TempDir.h"
#include "app/WildcardList.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace marlinde;
using marlinde::test::TempDir;

TEST(WildcardList, AcceptsLowerCasedSingleBlankedPatternsOrPointsAtTheBadCharacter) {
    const WildcardListResult ok = AcceptWildcardList("  *.C   *.H ");
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(ok.list, "*.c *.h");
    const WildcardListResult bad = AcceptWildcardList("*.c a+b.h");
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.errorAt, 5u); // the plus sign
    EXPECT_TRUE(AcceptWildcardList("").ok);
}

TEST(WildcardList, HistoryMovesTheNewListToTheFrontAndKeepsSixteen) {
    TempDir dir;
    Profile profile(dir.File("p.ini"));
    for (int i = 0; i < 17; ++i)
        PushWildcardHistory(profile, "l" + std::to_string(i));
    // Seventeen lists were pushed, l0 to l16, so the oldest, l0, has dropped out and l1 is now
    // last.
    std::vector<std::string> h = ReadWildcardHistory(profile);
    ASSERT_EQ(h.size(), 16u);
    EXPECT_EQ(h.front(), "l16");
    EXPECT_EQ(h.back(), "l1");
    // An older entry chosen again moves to the front and leaves its place.
    PushWildcardHistory(profile, "l5");
    h = ReadWildcardHistory(profile);
    ASSERT_EQ(h.size(), 16u);
    EXPECT_EQ(h[0], "l5");
    EXPECT_EQ(h[1], "l16");
    EXPECT_EQ(std::count(h.begin(), h.end(), "l5"), 1);
    // An empty list is not recorded, so l5 stays in front.
    PushWildcardHistory(profile, "");
    EXPECT_EQ(ReadWildcardHistory(profile)[0], "l5");
}

TEST(StandardExtensionFields, RoundTripAndRefusals) {
    const StandardFields fields = FieldsFromStandardList(kDefaultStandardList);
    EXPECT_EQ(fields[0], "asm inc");
    EXPECT_EQ(fields[2], "c cpp h rc s");
    EXPECT_EQ(fields[3], "");
    EXPECT_EQ(fields[6], "awk bat def mak txt");
    // Splitting and joining must be exact inverses for the default list, otherwise an unchanged
    // dialog would alter it.
    const StandardFieldsResult same = StandardListFromFields(fields);
    ASSERT_EQ(same.message, 0);
    EXPECT_EQ(same.list, kDefaultStandardList);

    struct Case {
        int field;
        std::string text;
        int message;
        // Offset within the field's own text, not within the joined list: in "awk cpp" the
        // repeated extension starts at 4.
        std::size_t position;
    } cases[] = {
        {6, "awk cpp", 1009, 4},  // cpp is in the C++ and C field already
        {6, "awk abcd", 1010, 7}, // the fourth character
        {6, "awk a+b", 1010, 5},  // the plus sign
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the valid fields, so only the changed field can
        // cause the refusal.
        StandardFields f = fields;
        f[c.field] = c.text;
        const StandardFieldsResult r = StandardListFromFields(f);
        EXPECT_EQ(r.message, c.message) << c.text;
        EXPECT_EQ(r.field, c.field) << c.text;
        EXPECT_EQ(r.position, c.position) << c.text;
    }
    StandardFields f = fields;
    f[6] = "??? TXT";
    EXPECT_EQ(StandardListFromFields(f).message, 0);
    EXPECT_EQ(StandardListFromFields(StandardFields{}).list, "");
}
