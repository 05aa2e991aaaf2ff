/*
 * Pins down when an answer to the category question is refused, and how a record's language
 * options follow a change of category. The second test writes a real profile, because the options
 * are read from it again when the kind changes.
 */
#include "app/CategoryChoice.h"

#include "app/ExtensionAttributes.h"
#include "app/Profile.h"
#include "app/TempDir.h"
#include "app/UserPrompts.h"

#include <gtest/gtest.h>

using namespace marlinde;
using marlinde::test::TempDir;
using marlinde::test::WriteFile;

TEST(CategoryChoice, OkNeedsANameUnlessTheAnswerIsDontKnow) {
    for (int category = 0; category < 7; ++category) {
        // The message id depends on the category: an empty name gives 1112 for category 0 and 1118
        // for category 6.
        EXPECT_EQ(CategoryChoiceRefusal(category, ""), 1112 + category);
        EXPECT_EQ(CategoryChoiceRefusal(category, "x"), 0);
    }
    EXPECT_EQ(CategoryChoiceRefusal(7, ""), 0);
}

TEST(CategoryChoice, OptionsShowTheNewCategorysEntries) {
    TempDir dir;
    WriteFile(dir.File("p.ini"), "[Attributes]\ncMarkers.src=1\nsuppressComments.src=0\n"
                                 "noHeader.src=1\n");
    Profile profile(dir.File("p.ini"));
    ExtensionAttributes record;
    record.setCategory(FileCategory::Text);
    record.setFormatKind(6);
    record.LoadFromProfile(profile, "src");
    // As text the record takes noHeader and ignores cMarkers; category 2 below reads the same
    // profile the other way round.
    ASSERT_EQ(record.languageOptions(), ExtensionAttributes::kNoHeader);

    CategoryRequest request{&record, "src", "SRC.SRC - What is it? ", false, &profile};
    EXPECT_TRUE(PrepareLanguageOptions(request, 2));
    EXPECT_EQ(record.category(), 2);
    EXPECT_EQ(record.languageOptions(), ExtensionAttributes::kCMarkers);
    EXPECT_EQ(record.commentCode(), "/");

    // Unchanged kind: what the options dialog set is kept.
    record.setLanguageOptions(0);
    EXPECT_TRUE(PrepareLanguageOptions(request, 2));
    EXPECT_EQ(record.languageOptions(), 0);

    // Data has no options.
    EXPECT_FALSE(PrepareLanguageOptions(request, 3));
    EXPECT_EQ(record.formatKind(), 3);
}
