#include "../SoftPageHarness.h"
#include "ScreensSupport.h"

#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

// The walk in the main frame: a file opened at its soft page break with the
// editing window's View menu, and the end of the walk with its message in
// the status line and the overview in front.
TEST(SoftPageScreens, WalkAndItsEnd) {
    test::SoftPageWindows w;
    w.Run(command::kNextSoftPage);
    ASSERT_EQ(w.Where(), "a.c soft 64");
    w.Active()->showMaximized();
    QApplication::processEvents();
    w.frame->UpdateCommands();
    EXPECT_TRUE(test::SaveScreen(*w.frame, "softpage-walk"));
    for (QAction* menu : w.frame->menuBar()->actions()) {
        if (menu->text() != QLatin1String("&View"))
            continue;
        w.frame->UpdateCommands();
        menu->menu()->adjustSize();
        EXPECT_TRUE(test::SaveScreen(*menu->menu(), "softpage-view-menu"));
    }
    for (int i = 0; i < 3; ++i)
        w.Run(command::kNextSoftPage);
    ASSERT_TRUE(w.OverviewActive());
    w.frame->UpdateCommands();
    EXPECT_TRUE(test::SaveScreen(*w.frame, "softpage-walk-end"));
}

} // namespace
} // namespace marlinde
