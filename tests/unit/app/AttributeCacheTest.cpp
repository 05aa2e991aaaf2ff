#include "app/AttributeCache.h"

#include "app/Profile.h"
#include "app/ScriptedPrompts.h"
#include "app/TempDir.h"
#include "print/HouseStyle.h"
#include "session/ZApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace marlinde;
using marlinde::test::TempDir;
using marlinde::test::WriteFile;

namespace {

struct AttributeCacheFixture : ::testing::Test {
    TempDir dir;
    std::string path = dir.File("MARLINDE.INI");
    ScriptedPrompts prompts;
    std::unique_ptr<ZApp> app;
    AttributeCache cache;

    void SetUp() override {
        app = std::make_unique<ZApp>(path, prompts, [](int) {});
        app->Start();
        app->profile().setRecheckInterval(std::chrono::milliseconds(0));
    }
    ExtensionAttributes Built(const std::string& name) {
        ExtensionAttributes r;
        r.InitForFile(*app, name);
        return r;
    }
};

} // namespace

TEST_F(AttributeCacheFixture, GivesWhatInitForFileBuildsAndAsksWhatItAsks) {
    // Known extensions, the same extension twice, another name of one key,
    // no extension, an unknown one and an extension query (both ask).
    const char* names[] = {"Main.cpp", "other.CPP", "notes.txt", "run.bat", "boot.asm",
                           "a.f90",    "b.h",       "Makefile",  "unit.pp", "?x.cpp"};
    for (int round = 0; round < 2; ++round) {
        for (const char* name : names) {
            EXPECT_EQ(cache.AsksCategory(*app, name), ExtensionAttributes::AsksCategory(*app, name))
                << name;
            if (ExtensionAttributes::AsksCategory(*app, name))
                continue; // asked below
            EXPECT_EQ(cache.ForFile(*app, name), Built(name)) << name;
        }
    }
    EXPECT_TRUE(prompts.categoryQuestions().empty());
    // A name that asks is asked every time, as InitForFile asks.
    cache.ForFile(*app, "?x.cpp");
    cache.ForFile(*app, "?x.cpp");
    EXPECT_EQ(prompts.categoryQuestions().size(), 2u);
}

TEST_F(AttributeCacheFixture, FollowsEveryChangeOfWhatTheRecordIsBuiltFrom) {
    const ExtensionAttributes before = cache.ForFile(*app, "Main.cpp");
    EXPECT_EQ(before.displayName(), "C++ program");

    // An entry written by this program.
    app->WriteProfileString("Attributes", "Name.cpp", "Own C++");
    EXPECT_EQ(cache.ForFile(*app, "Main.cpp").displayName(), "Own C++");

    // The profile changed on disk by someone else.
    std::string text;
    {
        std::ifstream in(path);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t at = text.find("=Own C++");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, "=Their C++");
    WriteFile(path, text);
    EXPECT_EQ(cache.ForFile(*app, "Main.cpp").displayName(), "Their C++");

    // The house style.
    HouseStyleChoice style;
    style.lineWidth = 132;
    style.linesPerPage = 60;
    app->ConfirmHouseStyle(style);
    ExtensionAttributes wide = cache.ForFile(*app, "Main.cpp");
    EXPECT_EQ(wide.lineWidth(), 132);
    EXPECT_EQ(wide.linesPerPage(), 60);
    EXPECT_EQ(wide, Built("Main.cpp"));

    // The standard list: an extension taken off it is no longer known.
    EXPECT_FALSE(cache.AsksCategory(*app, "b.h"));
    std::string list = app->standardList();
    const std::size_t h = list.find("/h  ");
    ASSERT_NE(h, std::string::npos);
    list.erase(h + 1, 4);
    app->SetStandardList(list);
    EXPECT_EQ(cache.AsksCategory(*app, "b.h"), ExtensionAttributes::AsksCategory(*app, "b.h"));
    EXPECT_TRUE(cache.AsksCategory(*app, "b.h"));
}
