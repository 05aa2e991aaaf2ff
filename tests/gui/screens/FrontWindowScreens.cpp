#include "../EditViewHarness.h"
#include "ScreensSupport.h"

#include "overview/ZOverFrame.h"

#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

// The frame after a file of another directory was displayed over an earlier
// one: its editing window in front of the overview.
TEST(FrontWindowScreens, FileOfAnotherDirectoryInFront) {
    test::FrameOverSamples h(900, 640);
    ASSERT_TRUE(h.Exposed());
    ZMainFrame& frame = *h.frame;
    const std::string& samples = h.samples;
    const std::string& other = h.other;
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
