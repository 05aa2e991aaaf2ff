#include "../EditViewHarness.h"
#include "ScreensSupport.h"

#include "overview/ZOverFrame.h"

#include <QMdiArea>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

namespace fs = std::filesystem;

// The frame after a file of another directory was displayed over an earlier
// one: its editing window in front of the overview.
TEST(FrontWindowScreens, FileOfAnotherDirectoryInFront) {
    test::TempDir dir;
    const std::string samples = dir.File("samples");
    fs::copy(MARLINDE_SAMPLES, samples, fs::copy_options::recursive);
    const std::string other = dir.File("other");
    fs::create_directory(other);
    fs::copy_file(samples + "/stack.cpp", other + "/stack.cpp");
    test::EnsureApplication();
    ScriptedPrompts prompts;
    ZApp app(dir.File("MARLINDE.INI"), prompts, [](int) {});
    app.Start();
    ZMainFrame frame(app);
    frame.resize(900, 640);
    ZOverFrame::Open(frame, app);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.OpenPath(other + "/stack.cpp");
    QTest::qWait(50);
    frame.OpenPath(samples + "/lines.c");
    QTest::qWait(50);
    auto* window = qobject_cast<ZEditFrame*>(frame.mdiArea()->activeSubWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->view()->file()->Path(), samples + "/lines.c");
    EXPECT_TRUE(test::SaveScreen(frame, "frame_displayed_in_front"));
}

} // namespace
} // namespace marlinde
