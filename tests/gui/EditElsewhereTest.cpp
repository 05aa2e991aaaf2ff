#include "EditViewHarness.h"
#include "SoftPageHarness.h"

#include "editing/ZPageRangeBar.h"
#include "editing/ZTitleBar.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

using test::OverviewHarness;

// The source with one line changed.
std::string EditLine(std::string text, int line) {
    const std::string old = "int v" + std::to_string(line) + " = ";
    text.replace(text.find(old), old.size(), "int w" + std::to_string(line) + " = ");
    return text;
}

// other/a.c was recorded, then its second page (line 70) changed; src/a.c,
// of the same name, is recorded as other/a.c is now. Its editing window
// open, the overview goes to src, and a page break goes in on the third
// page with the keyboard: the pages to print follow other's own
// record (page 2 changed, page 1 not), not src's namesake; neither telltale
// is written, and leaving the window puts the marker in other/a.c alone.
TEST(EditElsewhere, APageBreakEditedWhileTheOverviewShowsAnotherDirectoryGoesByTheFilesOwnRecord) {
    OverviewHarness model;
    test::EnsureApplication();
    model.Dir("other");
    const std::string text = OverviewHarness::CSource(150);
    model.Write("other/a.c", text, 200);
    ASSERT_EQ(model.Schedule("other", "a.c"), 0);
    ASSERT_EQ(UpdateSchedule(model.overview->schedule(), model.Context()), CommandResult::Done);
    const std::string edited = EditLine(text, 70);
    model.Write("other/a.c", edited);
    model.Write("src/a.c", edited);
    ASSERT_EQ(model.Schedule("src", "a.c"), 0);
    ASSERT_EQ(UpdateSchedule(model.overview->schedule(), model.Context()), CommandResult::Done);

    ZMainFrame frame(*model.app);
    frame.resize(900, 640);
    ZOverFrame* overview = ZOverFrame::Open(frame, *model.app);
    frame.show();
    QApplication::setActiveWindow(&frame);
    model.current->Set(model.Path("other"));
    ASSERT_EQ(overview->model()->ScheduleFile(model.Entry("a.c")), ScheduleResult::Scheduled);
    ZScheduledFile& file = *overview->model()->schedule().Directories().front()->files.front();
    overview->view()->openFileDisplay(file);
    auto* window = qobject_cast<ZEditFrame*>(frame.mdiArea()->activeSubWindow());
    ASSERT_NE(window, nullptr);
    window->resize(700, 500);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ZEditView& view = *window->view();
    ZPageRangeBar& range = *window->pageRangeBar();
    ASSERT_EQ(range.editBox()->text(), QStringLiteral("2 (1)"));

    // The overview shows src now, as Change Directory leaves it.
    model.current->Set(model.Path("src"));
    overview->view()->Refresh();
    frame.mdiArea()->setActiveSubWindow(window);
    QApplication::processEvents();
    const std::string ownTelltale = model.Bytes("other/marlinde.tta");
    model.prompts.Clear();
    const std::string shownTelltale = model.Bytes("src/marlinde.tta");

    // Source line 140, on the third page: select it, Insert, Enter.
    ZSourceFile& source = *file.source;
    std::uint32_t target = 0;
    for (std::uint32_t n = source.ContentsLines(); n < source.TotalDisplayLines(); ++n)
        if (source.SourceLineNumber(n) == 140)
            target = n;
    ASSERT_NE(target, 0u);
    ASSERT_NO_FATAL_FAILURE(test::InsertBreakAt(view, target));
    window->titleBar()->editBox()->clear(); // an untitled break: no contents page
    QTest::keyClick(window->titleBar()->editBox(), Qt::Key_Return);
    ASSERT_FALSE(view.editing());
    EXPECT_TRUE(model.prompts.questions().empty());

    // Page 2, changed since other's record, and the split third page (3 and
    // 4); not page 1, which src's namesake or no record at all would print.
    EXPECT_EQ(range.editBox()->text(), QStringLiteral("2-4 (3)"));
    EXPECT_EQ(ScheduledPagesToPrint(file), 3u);
    EXPECT_EQ(model.Bytes("other/marlinde.tta"), ownTelltale);
    EXPECT_EQ(model.Bytes("src/marlinde.tta"), shownTelltale);

    frame.mdiArea()->setActiveSubWindow(overview);
    QApplication::processEvents();
    EXPECT_NE(model.Bytes("other/a.c").find("int v139 = 139;\n//*/\r\nint v140 = "),
              std::string::npos);
    EXPECT_EQ(model.Bytes("src/a.c"), edited);
    EXPECT_EQ(model.Bytes("other/marlinde.tta"), ownTelltale);
    EXPECT_EQ(model.current->Path(), model.Path("src"));
    delete window;
}

} // namespace
} // namespace marlinde
