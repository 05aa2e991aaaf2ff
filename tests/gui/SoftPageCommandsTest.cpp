#include "SoftPageHarness.h"

#include "app/CommandIds.h"

#include <QMenu>
#include <QMenuBar>

#include <filesystem>

namespace marlinde {
namespace {

using command::kNextSoftPage;
using command::kPreviousSoftPage;
using test::SoftPageWindows;

// The application's Next Soft Page opens the first file with soft page
// breaks at its first one; further Next Soft Page commands visit its others,
// then the next file's; after the last the message line shows 1023 and the
// overview is active. Previous walks back the same way and ends with 1024.
TEST(SoftPageCommands, VisitsTheScheduledFilesSoftBreaksInOrderAndEndsAtTheOverview) {
    SoftPageWindows w;
    ASSERT_TRUE(w.OverviewActive());
    EXPECT_FALSE(w.Enabled(kPreviousSoftPage)); // no editing window takes it
    ASSERT_TRUE(w.Enabled(kNextSoftPage));

    std::vector<std::string> visited;
    w.Run(kNextSoftPage);
    visited.push_back(w.Where());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.Enabled(kNextSoftPage)) << i;
        w.Run(kNextSoftPage);
        visited.push_back(w.Where());
    }
    EXPECT_EQ(visited,
              (std::vector<std::string>{"a.c soft 64", "a.c soft 127", "c.c soft 64", "overview"}));
    EXPECT_EQ(w.StatusText().toStdString(),
              "You have reached the end of the soft page break  list");
    EXPECT_FALSE(w.overview->model()->softPages().walking());
    EXPECT_TRUE(w.model.prompts.questions().empty());

    // Back again: walking from the start, then Previous from the last file.
    w.Run(kNextSoftPage);
    EXPECT_EQ(w.Where(), "a.c soft 64");
    EXPECT_TRUE(w.StatusText().isEmpty());
    w.frame->mdiArea()->setActiveSubWindow(EditFrameOf(*w.File("c.c")->source));
    EXPECT_EQ(w.Where(), "c.c soft 64"); // the window kept its place
    visited.clear();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.Enabled(kPreviousSoftPage)) << i;
        w.Run(kPreviousSoftPage);
        visited.push_back(w.Where());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"a.c soft 127", "a.c soft 64", "overview"}));
    EXPECT_EQ(w.StatusText().toStdString(),
              "You have reached the start of the soft page break list");
}

// Without a walk the commands move within the file: Next while a soft page
// break follows the top line, Previous while one precedes it; a file with
// none has neither. During a walk both stay on everywhere; never while a
// title is edited. Report Soft Page Breaks off turns them off everywhere.
TEST(SoftPageCommands, EnablingByFileWalkTitleEditAndReportSetting) {
    SoftPageWindows w;
    // Opened as the overview's Display opens them.
    w.overview->view()->openFileDisplay(*w.File("b.c"));
    ASSERT_NE(w.Active(), nullptr);
    EXPECT_FALSE(w.Enabled(kNextSoftPage));
    EXPECT_FALSE(w.Enabled(kPreviousSoftPage));

    w.overview->view()->openFileDisplay(*w.File("a.c"));
    ZEditView& a = *w.Active()->view();
    EXPECT_TRUE(w.Enabled(kNextSoftPage));
    EXPECT_FALSE(w.Enabled(kPreviousSoftPage));
    a.ScrollTo(a.lastLine());
    EXPECT_FALSE(w.Enabled(kNextSoftPage));
    EXPECT_TRUE(w.Enabled(kPreviousSoftPage));
    w.Run(kPreviousSoftPage);
    EXPECT_EQ(w.Where(), "a.c soft 127");
    w.Run(kPreviousSoftPage);
    EXPECT_EQ(w.Where(), "a.c soft 64");
    EXPECT_FALSE(w.Enabled(kPreviousSoftPage)); // and no walk to go on with

    // A title edit turns them off.
    const QPoint text(a.characterWidth() * 3, a.textRect().top() + a.lineHeight() * 5 / 2);
    QTest::mouseClick(a.viewport(), Qt::LeftButton, Qt::NoModifier, text);
    QTest::keyClick(&a, Qt::Key_Insert);
    ASSERT_TRUE(a.editing());
    EXPECT_FALSE(w.Enabled(kNextSoftPage));
    a.CancelTitleEdit();
    EXPECT_TRUE(w.Enabled(kNextSoftPage));

    // Walking: b.c's window offers both.
    w.overview->model()->softPages().Start();
    w.overview->view()->openFileDisplay(*w.File("b.c"));
    EXPECT_TRUE(w.Enabled(kNextSoftPage));
    EXPECT_TRUE(w.Enabled(kPreviousSoftPage));

    // Report Soft Page Breaks off: off in the editing window, off for the
    // overview, written at once; the menu item loses its check mark.
    ASSERT_TRUE(w.Enabled(command::kReportSoft));
    EXPECT_TRUE(w.frame->Action(command::kReportSoft)->isChecked());
    w.Run(command::kReportSoft);
    EXPECT_FALSE(w.frame->Action(command::kReportSoft)->isChecked());
    EXPECT_EQ(w.model.app->GetProfileInt("Options", "ReportSoft", 1), 0);
    EXPECT_FALSE(w.Enabled(kNextSoftPage));
    EXPECT_FALSE(w.Enabled(kPreviousSoftPage));
    w.overview->view()->openFileDisplay(*w.File("a.c"));
    EXPECT_FALSE(w.Enabled(kNextSoftPage));
    w.frame->mdiArea()->setActiveSubWindow(w.overview);
    EXPECT_FALSE(w.Enabled(kNextSoftPage));
    w.Run(command::kReportSoft);
    EXPECT_TRUE(w.Enabled(kNextSoftPage));
}

// The View menus hold the commands: the editing window's Report Soft Page
// Breaks, Next and Previous Soft Page; the overview's Report and Next.
TEST(SoftPageCommands, ViewMenusOfBothWindows) {
    SoftPageWindows w;
    auto items = [&](const char* title) {
        QStringList texts;
        for (QAction* menu : w.frame->menuBar()->actions())
            if (menu->text() == QLatin1String(title))
                for (QAction* item : menu->menu()->actions())
                    if (!item->isSeparator())
                        texts << item->text();
        return texts;
    };
    EXPECT_EQ(items("&View"), (QStringList{"&Toolbar", "&Status Bar", "&Report Soft Page Breaks",
                                           "Nex&t Soft Page"}));
    w.overview->view()->openFileDisplay(*w.File("a.c"));
    ASSERT_NE(w.Active(), nullptr);
    EXPECT_EQ(items("&View"),
              (QStringList{"&Report Soft Page Breaks", "Nex&t Soft Page", "Pre&vious Soft Page"}));
}

// A file of the walk that cannot be shown gives its message for it and no
// window; the walk waits there (a further Next tries it again).
TEST(SoftPageCommands, AFileThatCannotBeShownSaysSoAndOpensNoWindow) {
    SoftPageWindows w;
    w.Run(kNextSoftPage);
    w.Run(kNextSoftPage);
    ASSERT_EQ(w.Where(), "a.c soft 127");
    std::filesystem::remove(w.model.Path("src/c.c"));
    w.Run(kNextSoftPage);
    ASSERT_EQ(w.model.prompts.questions().size(), 1u);
    EXPECT_EQ(w.model.prompts.questions()[0].arg1, "c.c");
    EXPECT_EQ(EditFrameOf(*w.File("c.c")->source), nullptr);
    EXPECT_EQ(w.Where(), "a.c soft 127");
    EXPECT_TRUE(w.overview->model()->softPages().walking());
}

} // namespace
} // namespace marlinde
