/*
 * Opens the editor setup dialog on settings that name one editor and two exclude patterns, *.asm
 * and make*, and saves its picture once it is exposed.
 */
#include "../EditViewHarness.h"
#include "ScreensSupport.h"

#include "editing/ZEditorSetupDialog.h"

namespace marlinde {
namespace {

TEST(EditorSetupScreens, TheEditorsDialog) {
    test::EditHarness h(test::TopicsSource(), 20, 0,
                        "Editor1=org.gnome.TextEditor\nExcludeFiles=*.asm make*\n");
    ZEditorSetupDialog dialog(*h.app);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(test::SaveScreen(dialog, "editor-setup"));
}

} // namespace
} // namespace marlinde
