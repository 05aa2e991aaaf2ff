/*
 * Checks how the current directory is chosen, normalized and remembered in the profile, and how a
 * directory's tab setting is looked up. The tests write profile values or call Set and
 * SetDirectoryTab, then read the result back both from the directory object and from the profile,
 * since the two must agree. Each test works in temporary directories with its own profile.
 */
#include "TelltaleTestSupport.h"

#include "history/DirectoryTab.h"
#include "session/SetDirectoryTab.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace marlinde {
namespace {

using namespace marlinde::testing;

TEST(ZCurrentDirectory, SetHoldsThePathAndRemembersIt) {
    TempDir dir;
    std::filesystem::create_directory(dir / "Src");
    // Only the fallback copy exists here, so the two existence flags must differ and a mix-up
    // between them would show.
    Touch(dir / "Src/autosave.tta");
    History h(dir.path());
    h.directory.Set(dir / "Src//");
    EXPECT_EQ(h.directory.Path(), dir / "Src"); // case kept, no trailing slash
    EXPECT_EQ(h.directory.TelltalePath(), dir / "Src/marlinde.tta");
    EXPECT_EQ(h.directory.AutosavePath(), dir / "Src/autosave.tta");
    EXPECT_FALSE(h.directory.IsRoot());
    EXPECT_TRUE(h.directory.IsWritable());
    EXPECT_FALSE(h.directory.TelltaleExists());
    EXPECT_TRUE(h.directory.AutosaveExists());
    EXPECT_EQ(h.app.GetProfileString("Attributes", "CurDir"), dir / "Src");

    // The root is the one path that keeps its slash, and joining a name to it must not double that
    // slash.
    h.directory.Set("/");
    EXPECT_EQ(h.directory.Path(), "/");
    EXPECT_TRUE(h.directory.IsRoot());
    EXPECT_EQ(h.directory.TelltalePath(), "/marlinde.tta");
}

TEST(ZCurrentDirectory, GetStartsFromCurDirOrElseTheWorkingDirectory) {
    TempDir dir;
    char cwd[4096];
    ASSERT_TRUE(::getcwd(cwd, sizeof cwd));
    struct Case {
        const char* what;
        std::string curDir;
        std::string expected;
    };
    const Case cases[] = {
        {"a readable CurDir", dir.path(), dir.path()},
        {"a CurDir that is gone", dir / "gone", cwd},
        {"no CurDir", "", cwd},
        {"a relative CurDir", "relative/path", cwd},
    };
    for (const Case& c : cases) {
        // A fresh profile for each case, because Get stores the directory it settles on as CurDir
        // and the next case would otherwise start from it.
        TempDir profile;
        FakePrompts prompts;
        ZApp app(profile / "MARLINDE.INI", prompts, [](int) {});
        if (!c.curDir.empty())
            app.WriteProfileString("Attributes", "CurDir", c.curDir);
        EXPECT_EQ(app.currentDirectory().Get(), c.expected) << c.what;
        EXPECT_EQ(app.GetProfileString("Attributes", "CurDir"), c.expected) << c.what;
    }
}

TEST(DirectoryTab, OwnEntryThenTheNearestParentThenTheDefault) {
    TempDir dir;
    std::filesystem::create_directories(dir / "a/b/c");
    History h(dir.path());
    h.app.WriteProfileInt("Options", "TabDefault", 3);
    // The default written to the profile takes effect only once the settings are loaded again.
    h.app.LoadSettings();
    EXPECT_EQ(DirectoryTab(h.app, "/"), 3); // a root without an entry
    EXPECT_EQ(DirectoryTab(h.app, dir / "a/b/c"), 3);

    ASSERT_TRUE(SetDirectoryTab(h.app, dir / "a", 8));
    ASSERT_TRUE(SetDirectoryTab(h.app, dir / "a/b", 0)); // 0: none of its own
    // The search goes upwards: a/b/c has no entry, the 0 at a/b is passed over, and a supplies 8.
    // The directory above a is not affected and keeps the default 3.
    EXPECT_EQ(DirectoryTab(h.app, dir / "a/b/c"), 8);
    EXPECT_EQ(DirectoryTab(h.app, dir / "a/b/c/"), 8);
    EXPECT_EQ(DirectoryTab(h.app, dir.path()), 3);

    h.directory.Set(dir / "a/b/c");
    EXPECT_EQ(h.directory.TabSetting(), 8);
    EXPECT_EQ(h.app.CurrentTabSetting(), 8);
    ASSERT_TRUE(SetDirectoryTab(h.app, dir / "a/b/c", 2));
    EXPECT_EQ(h.directory.TabSetting(), 2); // the current directory follows at once

    // Paths the profile cannot hold as a key are refused, and change nothing.
    const auto before = ReadBytes(h.app.profile().path());
    // In a profile line the equals sign ends the key, and a line break inside a path would start
    // new lines that read as a section and a setting of their own.
    EXPECT_FALSE(SetDirectoryTab(h.app, dir / "x=y", 5));
    EXPECT_FALSE(SetDirectoryTab(h.app, dir / "x\n[Options]\nLineWidth", 5));
    EXPECT_EQ(ReadBytes(h.app.profile().path()), before);
}

} // namespace
} // namespace marlinde
