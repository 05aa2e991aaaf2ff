/*
 * Checks the attribute record of a file extension, from its packed bytes up to the classification
 * of a file name. The record tests work in memory, the profile tests load from and save to an INI
 * file in a temporary directory, and the classification tests run an application object over that
 * same path. Those last tests queue answers in the scripted prompts, classify a name, and then
 * look at the record, the questions asked, the standard list and the profile. The application must
 * be started before a name is classified, and an answer must be queued before the call that asks
 * for it.
 */
#include "app/ExtensionAttributes.h"

#include "app/Profile.h"
#include "app/ScriptedPrompts.h"
#include "app/StandardList.h"
#include "app/TempDir.h"
#include "session/ZApp.h"

#include <gtest/gtest.h>

#include <string>

using namespace marlinde;
using marlinde::test::ReadFile;
using marlinde::test::TempDir;
using marlinde::test::WriteFile;

using Answer = ScriptedPrompts::CategoryAnswer;

TEST(ExtensionAttributesRecord, BytesAreExactlyAsLaidOut) {
    ExtensionAttributes r;
    // Both halves of byte 2 are 8 in a blank record, one for the category and one for the format
    // kind.
    EXPECT_EQ(r.Encode()[2], 0x88); // blank record: unclassified
    r.setLineWidth(80);
    r.setLinesPerPage(63);
    r.setCategory(FileCategory::CppC);
    r.setFormatKind(ExtensionAttributes::kDump);
    r.setTabSetting(8);
    r.setCommentStyle(2);
    r.setWordWrap(true);
    r.setHighlightFunctions(true);
    r.setLanguageOptions(ExtensionAttributes::kCMarkers | ExtensionAttributes::kExtraBlockComments);
    r.setCommentCode("/");
    r.setBoldCode("TITL");
    r.setDisplayName("C++ program");
    r.setSourceLine(true);
    r.setFunctionPickup(true);

    // Byte 2 holds the category in its high half and the format kind in its low half, so 0x2A is
    // category 2 with kind 10. The tab setting is stored less one in byte 3, so 8 becomes 7. Bytes
    // 5 to 8 hold the comment code, 10 to 13 the bold code and 15 to 30 the display name, each
    // followed by a zero byte. Changing any of these positions breaks records that were stored
    // earlier.
    const ExtensionAttributes::Bytes expected = {80,   63,  0x2A, 0x80 | 0x40 | 0x20 | 7,
                                                 0x03, '/', 0,    0,
                                                 0,    0,   'T',  'I',
                                                 'T',  'L', 0,    'C',
                                                 '+',  '+', ' ',  'p',
                                                 'r',  'o', 'g',  'r',
                                                 'a',  'm', 0,    0,
                                                 0,    0,   0,    0,
                                                 0x03, 0};
    EXPECT_EQ(r.Encode(), expected);
    EXPECT_EQ(r.tabSetting(), 8);
    // Decoding must give back an equal record, so no setter may keep a value that the bytes do not
    // hold.
    EXPECT_EQ(ExtensionAttributes::Decode(expected), r);

    // Cleared bits and shorter strings leave nothing behind.
    r.setWordWrap(false);
    r.setDisplayName("C");
    r.setFunctionPickup(false);
    // Clearing word wrap takes 0x40 out of byte 3 and must leave its neighbours and the tab
    // setting as they were.
    EXPECT_EQ(r.Encode()[3], 0x80 | 0x20 | 7);
    // The name starts at byte 15, so with "C" the old second character in byte 16 must be gone.
    EXPECT_EQ(r.Encode()[16], 0);
    EXPECT_EQ(r.Encode()[32], 0x01);
}

TEST(ExtensionAttributesRecord, StringsAreCutAndAlwaysTerminated) {
    ExtensionAttributes r;
    r.setCommentCode("REMARK");
    r.setDisplayName("A display name that is far too long");
    // Codes hold four bytes and the display name sixteen; bytes 9 and 31 after them stay zero even
    // when the field is full.
    EXPECT_EQ(r.commentCode(), "REMA");
    EXPECT_EQ(r.displayName(), "A display name t");
    EXPECT_EQ(r.Encode()[9], 0);
    EXPECT_EQ(r.Encode()[31], 0);
    // A multi-byte character that does not fit is dropped whole.
    r.setDisplayName("123456789012345\xc3\xa9");
    // Fifteen digits and a two-byte character make 17 bytes, one more than fits. A plain cut at 16
    // would leave half a character at the end.
    EXPECT_EQ(r.displayName(), "123456789012345");
    r.setTabSetting(0);
    // Tab settings are limited to 1 through 16, and the line width to 255, the largest value its
    // single byte can hold.
    EXPECT_EQ(r.tabSetting(), 1);
    r.setTabSetting(99);
    EXPECT_EQ(r.tabSetting(), 16);
    r.setLineWidth(300);
    EXPECT_EQ(r.lineWidth(), 255);

    // Damaged stored bytes: kept, but no string runs past its field.
    ExtensionAttributes::Bytes garbage;
    garbage.fill(0xFF);
    ExtensionAttributes d = ExtensionAttributes::Decode(garbage);
    // Each half of a 0xFF byte reads as 15, and the tab setting is the stored 15 plus one. The
    // terminators at 9, 14 and 31 come back as zero, while byte 33 keeps its 0xFF.
    EXPECT_EQ(d.category(), 15);
    EXPECT_EQ(d.formatKind(), 15);
    EXPECT_EQ(d.tabSetting(), 16);
    EXPECT_EQ(d.commentCode().size(), 4u);
    EXPECT_EQ(d.boldCode().size(), 4u);
    EXPECT_EQ(d.displayName().size(), 16u);
    EXPECT_EQ(d.Encode()[9], 0);
    EXPECT_EQ(d.Encode()[14], 0);
    EXPECT_EQ(d.Encode()[31], 0);
    EXPECT_EQ(d.Encode()[33], 0xFF);
}

TEST(ExtensionAttributesRecord, HasOptionsByFormatKind) {
    // Kinds 0 to 2 and 4 to 6 have options. Kinds 3 and 7 have none, nor has anything from 8 up,
    // where 8 is the unclassified record.
    const bool expected[16] = {true,  true,  true,  false, true,  true,  true,  false,
                               false, false, false, false, false, false, false, false};
    for (int kind = 0; kind < 16; ++kind) {
        ExtensionAttributes r;
        r.setFormatKind(kind);
        EXPECT_EQ(r.HasOptions(), expected[kind]) << kind;
    }
}

TEST(ExtensionAttributesRecord, AttributeExtensionOfAName) {
    struct Case {
        const char* name;
        const char* extension;
    } cases[] = {{"main.c", "c"},         {"MAIN.CPP", "cpp"}, {"Main.java", "jav"},
                 {"makefile", "???"},     {"a.b.txt", "txt"},  {"trailing.", "???"},
                 {"dir.x/readme", "???"}, {"x.c+p", "cp"},     {"????????.txt", "txt"},
                 {".profile", "???"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionAttributes::AttributeExtension(c.name), c.extension) << c.name;
    }
}

namespace {

struct ProfileFixture : ::testing::Test {
    TempDir dir;
    // Must stay below dir, since members are initialized in order of declaration and this one
    // calls dir.File.
    std::string path = dir.File("MARLINDE.INI");
    void Write(const std::string& content) { WriteFile(path, content); }
};

} // namespace

TEST_F(ProfileFixture, BooleansFollowTheProfileRule) {
    Write("[Attributes]\n"
          "b.yes=yes\nb.YES2=YeS\nb.on=on\nb.y=y\nb.true=True\nb.one=1\n"
          "b.no=no\nb.two=2\nb.t=T\nb.empty=\nb.zero=0\n");
    Profile p(path);
    // Each entry is read with both defaults. The two columns differ for the empty and the missing
    // entry, which take the default; any other text decides by itself, so "T" and "2" count as
    // false although "y" and "1" are true.
    struct Case {
        const char* ext;
        bool fromDefaultOff;
        bool fromDefaultOn;
    } cases[] = {{"yes", true, true},    {"YES2", true, true},   {"on", true, true},
                 {"y", true, true},      {"true", true, true},   {"one", true, true},
                 {"no", false, false},   {"two", false, false},  {"t", false, false},
                 {"empty", false, true}, {"zero", false, false}, {"missing", false, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionAttributes::ReadProfileBool(p, "b", c.ext, false), c.fromDefaultOff)
            << c.ext;
        // The capital B must find the same entries, because keys are matched without regard to
        // case.
        EXPECT_EQ(ExtensionAttributes::ReadProfileBool(p, "B", c.ext, true), c.fromDefaultOn)
            << c.ext;
    }
}

TEST_F(ProfileFixture, LoadFromProfileByCategory) {
    Write("[Attributes]\n"
          "Name.txt=Notes\nComment.txt=rem\nBold.txt=titles\nsuppressComments.txt=1\n"
          "noHeader.txt=yes\nsourceLine.txt=0\n"
          "Name.cpp=C++ program\nComment.cpp=XX\nBold.cpp=B\ncMarkers.cpp=1\n"
          "noHeader.cpp=1\nQuoteComments.FOR=1\n");
    Profile p(path);

    ExtensionAttributes text;
    text.setCategory(FileCategory::Text);
    text.LoadFromProfile(p, "txt");
    EXPECT_EQ(text.displayName(), "Notes");
    // Codes are put in upper case and cut to four characters, so rem becomes REM and titles
    // becomes TITL, while the display name keeps its case.
    EXPECT_EQ(text.commentCode(), "REM");
    EXPECT_EQ(text.boldCode(), "TITL");
    EXPECT_EQ(text.languageOptions(),
              ExtensionAttributes::kSuppressComments | ExtensionAttributes::kNoHeader);
    EXPECT_FALSE(text.sourceLine());
    // There is no functionPickup.txt entry, so the option takes its default, which is on.
    EXPECT_TRUE(text.functionPickup());

    // Other categories take their own code and read none of the text entries.
    ExtensionAttributes cpp;
    cpp.setCategory(FileCategory::CppC);
    cpp.LoadFromProfile(p, "cpp");
    EXPECT_EQ(cpp.commentCode(), "/");
    EXPECT_EQ(cpp.boldCode(), "");
    // The profile also sets noHeader.cpp, but that option belongs to text and must not show up
    // here.
    EXPECT_EQ(cpp.languageOptions(), ExtensionAttributes::kCMarkers);

    ExtensionAttributes fortran;
    fortran.setCategory(FileCategory::Fortran);
    fortran.LoadFromProfile(p, "for");
    // Found through the key QuoteComments.FOR although the extension is passed as "for".
    EXPECT_EQ(fortran.commentCode(), "!");
    EXPECT_EQ(fortran.languageOptions(), ExtensionAttributes::kQuoteComments);
    EXPECT_EQ(fortran.displayName(), "");

    ExtensionAttributes unknown;
    unknown.setCategory(FileCategory::DontKnow);
    unknown.LoadFromProfile(p, "cpp");
    // Even with a full set of cpp entries in the profile, a record of unknown category takes
    // neither a code nor options from it.
    EXPECT_EQ(unknown.commentCode(), "");
    EXPECT_EQ(unknown.languageOptions(), 0);
}

TEST_F(ProfileFixture, AnAssemblerTakesItsCommentCodeFromTheProfile) {
    Write("[Attributes]\nComment.asm=#\nComment.s86=atsign\nComment.inc=\n");
    Profile p(path);
    // An empty entry and a missing one both fall back to the semicolon. atsign goes through the
    // same cut and upper-casing as a text code and becomes ATSI.
    for (auto [extension, code] :
         {std::pair{"asm", "#"}, {"s86", "ATSI"}, {"inc", ";"}, {"a51", ";"}}) {
        ExtensionAttributes r;
        r.setCategory(FileCategory::Assembler);
        r.LoadFromProfile(p, extension);
        EXPECT_EQ(r.commentCode(), code) << extension;
    }
}

TEST_F(ProfileFixture, SaveToProfileWritesTheCategorysEntriesOnly) {
    Write("[Attributes]\nBold.cpp=keep me\n");
    Profile p(path);
    ExtensionAttributes r;
    r.setCategory(FileCategory::CppC);
    r.LoadFromProfile(p, "cpp");
    r.setDisplayName("C++ program");
    r.setLanguageOption(ExtensionAttributes::kExtraBlockComments, true);
    r.SaveToProfile(p, "cpp");
    // Bold.cpp is not an entry of this category, so it keeps its old value. The category's three
    // options are all written, those that are off as 0, so that a later load does not depend on
    // defaults.
    EXPECT_EQ(ReadFile(path), "[Attributes]\nBold.cpp=keep me\n"
                              "Name.cpp=C++ program\nComment.cpp=/\n"
                              "sourceLine.cpp=1\nfunctionPickup.cpp=1\n"
                              "cMarkers.cpp=0\nextraBlockComments.cpp=1\nhashComments.cpp=0\n");
    ExtensionAttributes back;
    // The category is not among the saved entries, so it has to be set before the load; it decides
    // which entries are read.
    back.setCategory(FileCategory::CppC);
    back.LoadFromProfile(p, "cpp");
    EXPECT_EQ(back, r);

    ExtensionAttributes text;
    text.setCategory(FileCategory::Text);
    text.setCommentCode("#");
    text.setBoldCode("func");
    text.SaveToProfile(p, "awk");
    // Saving writes the code as it was set; the upper-casing seen above belongs to loading.
    EXPECT_EQ(p.GetString("Attributes", "Bold.awk"), "func");
    EXPECT_EQ(p.GetString("Attributes", "noHeader.awk"), "0");
    // The default "-" would come back if the entry were missing, so this shows that an empty name
    // is written as an empty entry.
    EXPECT_EQ(p.GetString("Attributes", "Name.awk", "-"), "");
}

namespace {

struct ClassifyFixture : ProfileFixture {
    // Declared before app, which is constructed with it; members are destroyed in reverse order,
    // so the application goes first.
    ScriptedPrompts prompts;
    std::unique_ptr<ZApp> app;

    void Start(const std::string& extra = {}) {
        // With no text given, no profile file exists, and the application goes through a first
        // start. Tests that need particular settings pass the whole profile here.
        if (!extra.empty()) {
            Write(extra);
        }
        app = std::make_unique<ZApp>(path, prompts, [](int) {});
        app->Start();
    }
    // May put a question, which takes the next queued answer.
    ExtensionAttributes Classify(const std::string& name) {
        ExtensionAttributes r;
        r.InitForFile(*app, name);
        return r;
    }
};

} // namespace

TEST_F(ClassifyFixture, AProfileThatCannotBeWrittenStillKnowsTheFirstStartNames) {
    // The profile's directory would have to be made under a regular file.
    Write("x");
    app = std::make_unique<ZApp>(path + "/sub/MARLINDE.INI", prompts, [](int) {});
    app->Start();
    ExtensionAttributes r = Classify("Main.cpp");
    // No question means that the names given at a first start are found even though they could not
    // be saved.
    EXPECT_TRUE(prompts.categoryQuestions().empty());
    EXPECT_EQ(r.category(), 2);
    EXPECT_EQ(r.displayName(), "C++ program");
    EXPECT_EQ(Classify("notes.txt").commentCode(), "/");
}

TEST_F(ClassifyFixture, FreeFormFortranAndGnuAssemblerAreKnownFromTheFirstStart) {
    Start();
    // The mixed case of b.F03 shows that the key is lowered before the list is searched.
    for (const char* name : {"solver.f90", "a.f95", "b.F03", "c.f08"}) {
        ExtensionAttributes r = Classify(name);
        EXPECT_EQ(r.category(), 4) << name;
        EXPECT_EQ(r.languageOptions(), ExtensionAttributes::kFreeForm) << name;
    }
    EXPECT_EQ(Classify("old.for").languageOptions(), ExtensionAttributes::kQuoteComments);
    // ".S" shares the key of ".s": scanned as C with C block markers and "#" comments.
    for (const char* name : {"entry.S", "boot.s"}) {
        ExtensionAttributes r = Classify(name);
        EXPECT_EQ(r.category(), 2) << name;
        EXPECT_EQ(r.displayName(), "GNU assembler");
        EXPECT_EQ(r.languageOptions(),
                  ExtensionAttributes::kCMarkers | ExtensionAttributes::kHashComments);
    }
    EXPECT_EQ(Classify("boot.asm").commentCode(), ";");
    EXPECT_TRUE(prompts.categoryQuestions().empty());
}

TEST_F(ClassifyFixture, ANamedStandardExtensionIsNotAsked) {
    Start();
    ExtensionAttributes r = Classify("Main.cpp");
    EXPECT_TRUE(prompts.categoryQuestions().empty());
    EXPECT_EQ(r.category(), 2);
    EXPECT_EQ(r.formatKind(), 2);
    EXPECT_EQ(r.displayName(), "C++ program");
    EXPECT_EQ(r.commentCode(), "/");
    // With no profile, these are the built-in house style values, copied into the record during
    // classification.
    EXPECT_EQ(r.lineWidth(), 80);
    EXPECT_EQ(r.linesPerPage(), 63);
    EXPECT_EQ(r.tabSetting(), 4);
    EXPECT_EQ(r.commentStyle(), 1);
    EXPECT_TRUE(r.highlightFunctions());
    EXPECT_FALSE(r.wordWrap());
    // Source line counts 1 and function pickup 2, so 3 means that both are on.
    EXPECT_EQ(r.generalOptions(), 3);

    ExtensionAttributes text = Classify("notes.txt");
    EXPECT_EQ(text.commentCode(), "/");
    EXPECT_EQ(text.boldCode(), "!");
    EXPECT_EQ(text.languageOptions(), ExtensionAttributes::kOnlyBlockComments |
                                          ExtensionAttributes::kRemoveCommentCode |
                                          ExtensionAttributes::kRemoveBoldCode);
    EXPECT_EQ(Classify("run.bat").commentCode(), "REM");
}

TEST_F(ClassifyFixture, AnUnknownExtensionIsAskedAndJoinsTheList) {
    Start();
    prompts.QueueCategoryAnswer(Answer{true, 5, std::string("Pascal unit")});
    ExtensionAttributes r = Classify("unit.pp");
    ASSERT_EQ(prompts.categoryQuestions().size(), 1u);
    const auto& q = prompts.categoryQuestions()[0];
    EXPECT_EQ(q.title, "UNIT.PP - What is it? ");
    EXPECT_EQ(q.extension, "pp");
    EXPECT_FALSE(q.fixedCategory);
    // Category 7 is offered as the preset because the list does not know the extension.
    EXPECT_EQ(q.checkedCategory, 7);
    EXPECT_EQ(r.category(), 5);
    EXPECT_EQ(r.formatKind(), 5);
    EXPECT_EQ(r.displayName(), "Pascal unit");
    EXPECT_EQ(r.commentCode(), "{");
    EXPECT_EQ(r.lineWidth(), 80);
    // The list consists of four-character entries: the extension padded with blanks to three, then
    // the character that gives the category. The new "pp {" stands behind "pas{", in ascending
    // order among the entries with the same character.
    const std::string list =
        "asm;inc;bas'frm'c  /cpp/h  /rc /s  /f03!f08!f90!f95!for!pas{pp {awk.bat.def.mak.txt.";
    EXPECT_EQ(app->standardList(), list);
    // The longer list must reach the profile as well, or the next session would ask again.
    EXPECT_EQ(app->GetProfileString("Options", "Standard"), list);
    EXPECT_EQ(app->GetProfileString("Attributes", "Name.pp"), "Pascal unit");

    // Known now: a second file of that kind is not asked.
    EXPECT_EQ(Classify("other.pp").displayName(), "Pascal unit");
    EXPECT_EQ(prompts.categoryQuestions().size(), 1u);
}

TEST_F(ClassifyFixture, AFileWithoutExtensionIsKeptUnderQuestionMarks) {
    Start();
    prompts.QueueCategoryAnswer(Answer{true, 6, std::string("Make file")});
    ExtensionAttributes r = Classify("Makefile");
    EXPECT_EQ(prompts.categoryQuestions().at(0).title, "MAKEFILE - What is it? ");
    EXPECT_EQ(r.category(), 6);
    EXPECT_EQ(r.displayName(), "Make file");
    EXPECT_NE(FindStandardEntry(app->standardList(), "???"), "");
    EXPECT_EQ(FindStandardEntry(app->standardList(), "???"), "???.");
    EXPECT_EQ(app->GetProfileString("Attributes", "Name.???"), "Make file");
}

TEST_F(ClassifyFixture, AListedExtensionWithoutANameIsAskedWithItsCategory) {
    Start();
    // This answer names no category, so the listed one has to stand. It stays in the queue during
    // the x.for call, which asks nothing, and is used up by app.rc.
    prompts.QueueCategoryAnswer(Answer{true, std::nullopt, std::string("Include")});
    ExtensionAttributes r = Classify("x.for");
    // for has a name; rc too; an extension of the list without one:
    EXPECT_TRUE(prompts.categoryQuestions().empty());
    // Emptying the name is enough to make a listed extension ask again, this time with its own
    // category checked.
    app->WriteProfileString("Attributes", "Name.rc", "");
    r = Classify("app.rc");
    ASSERT_EQ(prompts.categoryQuestions().size(), 1u);
    EXPECT_EQ(prompts.categoryQuestions()[0].checkedCategory, 2);
    EXPECT_EQ(r.category(), 2);
    EXPECT_EQ(r.displayName(), "Include");
    EXPECT_EQ(app->standardList(), kDefaultStandardList);
    // The default comes back, so Standard was not written: a new name alone leaves the list
    // untouched.
    EXPECT_EQ(app->GetProfileString("Options", "Standard", "-"), "-");
}

TEST_F(ClassifyFixture, DontKnowWithAnEmptyName) {
    Start();
    prompts.QueueCategoryAnswer(Answer{true, 7, std::string()});
    ExtensionAttributes r = Classify("data.xyz");
    EXPECT_TRUE(prompts.categoryRefusals().empty());
    EXPECT_EQ(r.category(), 7);
    EXPECT_EQ(r.formatKind(), 7);
    EXPECT_EQ(r.commentCode(), "");
    // An empty name is accepted for category 7, and the record then gets one made from the
    // extension in upper case.
    EXPECT_EQ(r.displayName(), ".XYZ file");
    EXPECT_EQ(r.lineWidth(), 80);
    EXPECT_EQ(app->standardList(), kDefaultStandardList);

    // Also when the extension was listed: a file nobody knows has no comment code.
    app->WriteProfileString("Attributes", "Name.c", "");
    prompts.QueueCategoryAnswer(Answer{true, 7, std::string()});
    ExtensionAttributes c = Classify("odd.c");
    EXPECT_EQ(c.category(), 7);
    EXPECT_EQ(c.commentCode(), "");
    EXPECT_EQ(c.displayName(), ".C file");
}

TEST_F(ClassifyFixture, CancelLeavesTheFileUnclassified) {
    Start();
    prompts.QueueCategoryAnswer(Answer{false, std::nullopt, std::nullopt});
    ExtensionAttributes r = Classify("data.xyz");
    // The same 8 as in a blank record. The zero width and page length below show that no house
    // style was filled in before the cancel.
    EXPECT_EQ(r.category(), 8);
    EXPECT_EQ(r.formatKind(), 8);
    EXPECT_EQ(r.lineWidth(), 0);
    EXPECT_EQ(r.linesPerPage(), 0);
    EXPECT_EQ(r.Encode()[3], 0);
    EXPECT_EQ(app->standardList(), kDefaultStandardList);
    EXPECT_EQ(app->GetProfileString("Attributes", "Name.xyz", "-"), "-");
}

TEST_F(ClassifyFixture, ARefusedOkNeedsAName) {
    Start();
    // The first answer is refused, as category 3 without a name gives 1112 + 3 = 1115; the
    // question then takes the second one.
    prompts.QueueCategoryAnswer(Answer{true, 3, std::string()});
    prompts.QueueCategoryAnswer(Answer{true, 3, std::string("Status record")});
    ExtensionAttributes r = Classify("log.dat");
    EXPECT_EQ(prompts.categoryRefusals(), std::vector<int>{1115});
    EXPECT_EQ(r.category(), 3);
    EXPECT_EQ(r.commentCode(), "#");
    EXPECT_EQ(FindStandardEntry(app->standardList(), "dat"), "dat#");
    // The default list has no entry ending in "#", so the first one goes to the very end.
    EXPECT_EQ(app->standardList().substr(app->standardList().size() - 4), "dat#");
}

TEST_F(ClassifyFixture, AnExtensionQueryNeverChangesTheCategoryOrTheList) {
    Start();
    // The answer asks for category 6, but the category is fixed in such a query: the name is taken
    // and the 6 is ignored.
    prompts.QueueCategoryAnswer(Answer{true, 6, std::string("Header")});
    // A name of eight question marks stands for the extension itself, which changes both the title
    // and what may be answered.
    ExtensionAttributes r = Classify("????????.h");
    ASSERT_EQ(prompts.categoryQuestions().size(), 1u);
    EXPECT_EQ(prompts.categoryQuestions()[0].title, "Attributes of Extension H");
    EXPECT_TRUE(prompts.categoryQuestions()[0].fixedCategory);
    EXPECT_EQ(r.category(), 2);
    EXPECT_EQ(r.displayName(), "Header");
    EXPECT_EQ(app->GetProfileString("Attributes", "Name.h"), "Header");

    // Not even for an extension the list does not hold.
    prompts.QueueCategoryAnswer(Answer{true, 6, std::string("Whatever")});
    Classify("????????.zzz");
    EXPECT_EQ(app->standardList(), kDefaultStandardList);
}

TEST_F(ClassifyFixture, NoFileGivesABlankRecord) {
    Start();
    ExtensionAttributes r = Classify("");
    // An empty name gives a record equal to a new one, without house style values and without a
    // question.
    EXPECT_EQ(r, ExtensionAttributes());
    EXPECT_TRUE(prompts.categoryQuestions().empty());
}

TEST_F(ClassifyFixture, HouseStyleValuesOfAnyKindAreGuarded) {
    Start("[Options]\nInitialized=1\nLineWidth=999\nLinesPerPage=0\nCommenting=7\n"
          "TabDefault=40\n[Attributes]\nName.c=C program\n");
    ExtensionAttributes r = Classify("a.c");
    // Values beyond a limit are brought back to it: width 999 becomes 255, comment style 7 becomes
    // 2 and tab setting 40 becomes 16. Zero lines per page is in range and is kept.
    EXPECT_EQ(r.lineWidth(), 255);
    EXPECT_EQ(r.linesPerPage(), 0);
    EXPECT_EQ(r.commentStyle(), 2);
    EXPECT_EQ(r.tabSetting(), 16);
}
