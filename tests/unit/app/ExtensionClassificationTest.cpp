#include "app/ExtensionClassification.h"

#include "app/FileSettings.h"
#include "app/Profile.h"
#include "app/ScriptedPrompts.h"
#include "app/StandardList.h"
#include "app/TempDir.h"

#include <gtest/gtest.h>

using namespace marlinde;
using marlinde::test::TempDir;

namespace {

// The settings a classification reads and writes: a real profile file and
// the standard list, written back to it as the application object does.
class Settings final : public FileSettings {
public:
    explicit Settings(const std::string& path) : profile_(path) {
        list_ = profile_.GetString("Options", "Standard", kDefaultStandardList);
    }
    Profile& profile() override { return profile_; }
    const Profile& profile() const override { return profile_; }
    UserPrompts& prompts() override { return prompts_; }
    int lineWidth() const override { return 80; }
    int linesPerPage() const override { return 60; }
    int highlighting() const override { return 1; }
    int commenting() const override { return 1; }
    int useWordWrap() const override { return 0; }
    int tabDefault() const override { return 8; }
    int CurrentTabSetting() const override { return 8; }
    const std::string& standardList() const override { return list_; }
    void SetStandardList(std::string list) override {
        list_ = std::move(list);
        profile_.WriteString("Options", "Standard", list_);
    }

private:
    Profile profile_;
    ScriptedPrompts prompts_;
    std::string list_;
};

} // namespace

TEST(ExtensionClassification, WritesWhatTheCategoryDialogWrites) {
    TempDir dir;
    const std::string ini = dir.File("p.ini");
    {
        Settings s(ini);
        ASSERT_EQ(ClassifyExtension(s, ".PY", 6, "Python script", "#"), 0);
        EXPECT_EQ(FindStandardEntry(s.standardList(), "py"), "py .");
    }
    // Read back as the windows read it: a new settings object over the file.
    Settings again(ini);
    const ExtensionDescription d = DescribeExtension(again, "py");
    EXPECT_TRUE(d.listed);
    EXPECT_EQ(d.record.category(), 6);
    EXPECT_EQ(d.record.displayName(), "Python script");
    EXPECT_EQ(d.record.commentCode(), "#");
    EXPECT_EQ(d.record.languageOptions(), 0);
    EXPECT_EQ(OptionsSet(d.record), (std::vector<std::string>{"sourceLine", "functionPickup"}));
    // In ascending order among the text entries.
    EXPECT_EQ(
        again.standardList(),
        "asm;inc;bas'frm'c  /cpp/h  /rc /s  /f03!f08!f90!f95!for!pas{awk.bat.def.mak.py .txt.");
}

TEST(ExtensionClassification, RefusesAsTheDialogDoes) {
    TempDir dir;
    Settings s(dir.File("p.ini"));
    const std::string before = s.standardList();
    EXPECT_EQ(ClassifyExtension(s, "abcd", 2, "X", std::nullopt), 1010);
    EXPECT_EQ(ClassifyExtension(s, "a+", 2, "X", std::nullopt), 1010);
    for (int category = 0; category < 7; ++category)
        EXPECT_EQ(ClassifyExtension(s, "xyz", category, "", std::nullopt), 1112 + category);
    EXPECT_EQ(s.standardList(), before);
    EXPECT_EQ(s.profile().GetString("Attributes", "Name.xyz"), "");

    // "Don't know" needs no name and leaves the list alone.
    EXPECT_EQ(ClassifyExtension(s, "xyz", 7, "", std::nullopt), 0);
    EXPECT_EQ(s.standardList(), before);
}

TEST(ExtensionClassification, KeepsTheProfilesNameAndMovesAListedExtension) {
    TempDir dir;
    Settings s(dir.File("p.ini"));
    // inc is assembler by default, with a first-start name; as Pascal it keeps
    // the name and leaves the assembler entries.
    s.profile().WriteString("Attributes", "Name.inc", "Asm header");
    ASSERT_EQ(ClassifyExtension(s, "inc", 5, "", std::nullopt), 0);
    EXPECT_EQ(FindStandardEntry(s.standardList(), "inc"), "inc{");
    EXPECT_EQ(s.standardList().find("inc;"), std::string::npos);
    EXPECT_EQ(s.standardList().size(), std::string(kDefaultStandardList).size());
    EXPECT_EQ(DescribeExtension(s, "inc").record.displayName(), "Asm header");
    // A comment code belongs to text only: C keeps its own code.
    ASSERT_EQ(ClassifyExtension(s, "hpp", 2, "C++ header", "#"), 0);
    EXPECT_EQ(DescribeExtension(s, "hpp").record.commentCode(), "/");
}

TEST(ExtensionClassification, DefaultOptionsAreThoseTheFirstStartGivesTheExtension) {
    TempDir dir;
    Settings s(dir.File("p.ini"));
    // A profile from before the GNU assembler and free-form entries.
    s.profile().WriteString("Attributes", "cMarkers.s", "0");
    ASSERT_EQ(ClassifyExtension(s, "s", 2, "GNU assembler", std::nullopt), 0);
    EXPECT_EQ(DescribeExtension(s, "s").record.languageOptions(),
              ExtensionAttributes::kCMarkers | ExtensionAttributes::kHashComments);
    ASSERT_EQ(ClassifyExtension(s, "f90", 4, "Fortran 90", std::nullopt), 0);
    EXPECT_EQ(DescribeExtension(s, "f90").record.languageOptions(), ExtensionAttributes::kFreeForm);
    ASSERT_EQ(ClassifyExtension(s, "f", 4, "Fortran", std::nullopt), 0);
    EXPECT_EQ(DescribeExtension(s, "f").record.languageOptions(), 0);
}
