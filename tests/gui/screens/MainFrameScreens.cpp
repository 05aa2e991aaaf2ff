/*
 * Brings up the main frame, the about box and the prompt boxes and saves a picture of each. The
 * frame tests set the description, call UpdateCommands and wait briefly so that pending painting
 * is done before the grab. The prompts are modal, so they are pictured from a callback that runs
 * while Ask is still waiting.
 */
#include "../FrameTestSupport.h"
#include "ScreensSupport.h"
#include "shell/QtPrompts.h"
#include "shell/ZAboutDialog.h"
#include "shell/ZDisplayBar.h"
#include "shell/ZFrameChild.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

TEST(MainFrameScreens, EmptyFrame) {
    test::FrameFixture f;
    // expandedTo takes the larger value in each direction: a minimum of 800x300 would give
    // 800x480, so the frame is never asked to go below its own minimum.
    f.frame->resize(f.frame->minimumSize().expandedTo(QSize(760, 480)));
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    f.frame->SetDescription(QStringLiteral("80x63, tab 4 (12 files shown)."));
    f.frame->SetStatusText(QStringLiteral("Ready"));
    f.frame->UpdateCommands();
    QTest::qWait(50);
    EXPECT_TRUE(test::SaveScreen(*f.frame, "mainframe"));
}

// A window that shows its page in the page field, as an editing window does.
class PagedChild : public QWidget, public ZFrameChild {
public:
    bool UpdateCommand(int id, QAction& action) override {
        // False tells the caller that this child doesn't handle the id; the two ids it does handle
        // get fixed texts.
        if (id != ZMainFrame::kPageField && id != ZMainFrame::kStatusPane)
            return false;
        action.setText(id == ZMainFrame::kPageField ? QStringLiteral("Page 12.1")
                                                    : QStringLiteral("431"));
        return true;
    }
};

TEST(MainFrameScreens, PageField) {
    test::FrameFixture f;
    f.frame->resize(f.frame->minimumSize().expandedTo(QSize(760, 480)));
    auto* child = new PagedChild;
    child->setWindowTitle(QStringLiteral("LINES.C"));
    f.frame->AddChild(child, child)->showMaximized();
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    f.frame->SetDescription(QStringLiteral("80x63, tab 4, C++ and C"));
    f.frame->UpdateCommands();
    QTest::qWait(50);
    // Asserted before the grab, so a frame without the field ends the test instead of leaving a
    // misleading picture.
    ASSERT_TRUE(f.frame->displayBar()->showsPageField());
    EXPECT_TRUE(test::SaveScreen(*f.frame, "mainframe-page-field"));
}

TEST(MainFrameScreens, AboutBox) {
    test::EnsureApplication();
    ZAboutDialog about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_TRUE(test::SaveScreen(about, "about"));
}

TEST(MainFrameScreens, PromptBoxes) {
    test::EnsureApplication();
    QtPrompts prompts;
    struct Shot {
        const char* name;
        int id;
        PromptButtons buttons;
        PromptIcon icon;
    } shots[] = {
        {"prompt-print", 1017, PromptButtons::OkCancel, PromptIcon::Question},
        {"prompt-binary", 1096, PromptButtons::YesNoCancel, PromptIcon::Exclamation},
        {"prompt-telltale", 1100, PromptButtons::RetryCancel, PromptIcon::Question},
        {"prompt-nothing-to-print", 1045, PromptButtons::Ok, PromptIcon::Information},
        {"prompt-nothing-to-mark", 1048, PromptButtons::Ok, PromptIcon::Information},
        {"prompt-nothing-to-mark-read-only", 1049, PromptButtons::Ok, PromptIcon::Information},
    };
    // Each round uses its own saved flag, so a box that never shows, or whose picture fails, is
    // reported under that shot's name.
    for (const Shot& s : shots) {
        bool saved = false;
        // Set up before Ask, which blocks until the box closes; setting it up afterwards would
        // leave nobody to close the box.
        test::WhenModalShows([&](QWidget* modal) {
            QTest::qWait(30);
            saved = test::SaveScreen(*modal, s.name);
            // Rejecting the box lets Ask return and the loop go on. The cast relies on the prompt
            // being a QMessageBox.
            static_cast<QMessageBox*>(modal)->reject();
        });
        prompts.Ask(MessageOf(s.id), s.buttons, s.icon, "LINES.C", "12 pages");
        EXPECT_TRUE(saved) << s.name;
    }
}

} // namespace
} // namespace marlinde
