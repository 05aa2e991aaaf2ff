#include "EditViewHarness.h"

#include "overview/ZOverFrame.h"

#include <QMdiArea>
#include <QTest>

namespace marlinde {
namespace {

// The file's editing window, when it is the frame's active child.
const ZSourceFile* ActiveFile(ZMainFrame& frame) {
    auto* window = qobject_cast<ZEditFrame*>(frame.mdiArea()->activeSubWindow());
    return window ? window->view()->file() : nullptr;
}

// A displayed file's editing window stays the active child once the queued
// work of the display (directory refresh, list updates, activations) has run:
// in another directory and in the same one, first and after an earlier file.
TEST(EditWindowInFront, DisplayedFileStaysActiveAfterTheEventLoopRuns) {
    test::FrameOverSamples h;
    ASSERT_TRUE(h.Exposed());
    ZMainFrame& frame = *h.frame;
    const std::string& samples = h.samples;
    const std::string& other = h.other;

    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {other + "/stack.cpp", "another directory, nothing displayed before"},
        {samples + "/lines.c", "another directory, after an earlier file"},
        {samples + "/hello.asm", "same directory, after an earlier file"},
        {samples + "/lines.c", "same directory, its window open already"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        frame.OpenPath(c.path);
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(10);
            QCoreApplication::processEvents();
        }
        ASSERT_NE(ActiveFile(frame), nullptr);
        EXPECT_EQ(ActiveFile(frame)->Path(), c.path);
        EXPECT_NE(frame.mdiArea()->activeSubWindow(), h.overview);
    }
    EXPECT_TRUE(h.prompts.questions().empty());
}

} // namespace
} // namespace marlinde
