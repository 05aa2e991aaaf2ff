/*
 * Saves pictures of the shortcut menus for four kinds of line and of the properties dialogs for
 * two of them. RightClick() brings a line into view and clicks it, after which the view's menu can
 * be grabbed. For the dialogs the same click only points the view at the line, and the command is
 * then sent directly.
 */
#include "../EditViewHarness.h"
#include "ScreensSupport.h"

#include "engine/PageBreak.h"

#include <QMenu>
#include <QTimer>

namespace marlinde {
namespace {

using test::EditHarness;

QMenu* RightClick(EditHarness& h, std::uint32_t n) {
    // The line must be in view before PointOf(n) can give a place inside the viewport.
    h.Show(n);
    QTest::mouseClick(h.viewport(), Qt::RightButton, Qt::NoModifier, h.PointOf(n));
    return h.view().shortcutMenu();
}

TEST(ShortcutMenuScreens, EachPopUpAndThePropertiesDialogs) {
    EditHarness h;
    const std::uint32_t text = h.file->ContentsLines();
    const struct {
        std::uint32_t line;
        const char* name;
    } menus[] = {
        {h.Find(PageModel::kPageBreakLine, text, kSoftBreak), "shortcut-soft-page"},
        {h.Find(PageModel::kPageBreakLine, text, kTopicBreak), "shortcut-page-break"},
        {h.Find(PageModel::kTextLine, text + 2), "shortcut-text-line"},
        {h.Find(PageModel::kIndexLine), "shortcut-index-line"},
    };
    for (const auto& m : menus) {
        QMenu* menu = RightClick(h, m.line);
        ASSERT_NE(menu, nullptr) << m.name;
        EXPECT_TRUE(test::SaveScreen(*menu, m.name));
        menu->hide();
    }
    const struct {
        std::uint32_t line;
        const char* name;
    } dialogs[] = {
        {h.Find(PageModel::kPageBreakLine, text, kTopicBreak), "properties-topic"},
        {h.Find(PageModel::kTextLine, text + 2), "properties-text-line"},
    };
    for (const auto& d : dialogs) {
        bool saved = false;
        // OnShortcutCommand() below does not return while its dialog is open, so a timer saves and
        // closes it; with no dialog, saved stays false.
        QTimer::singleShot(50, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                saved = test::SaveScreen(*dialog, d.name);
                dialog->close();
            }
        });
        QMenu* menu = RightClick(h, d.line);
        ASSERT_NE(menu, nullptr);
        menu->hide();
        h.view().OnShortcutCommand(32865);
        EXPECT_TRUE(saved) << d.name;
    }
}

} // namespace
} // namespace marlinde
