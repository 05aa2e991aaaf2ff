/*
 * Takes pictures of the overview window, its popup menus and dialogs, and of the main frame with a
 * button prompt and an editing window's File menu. The first test works on SamplesWindow, which
 * fills the file list and the schedule through simulated clicks; the second builds a main frame by
 * hand. Menus are opened with popup and dialogs with show, neither of which blocks, so the test
 * can go on to Picture.
 */
#include "../OverviewGuiHarness.h"
#include "ScreensSupport.h"

#include "dialogs/ZPropertyDialog.h"
#include "dialogs/ZSelectDirectoryDialog.h"
#include "dialogs/ZStatisticsDialog.h"
#include "dialogs/ZTabSettingDialog.h"
#include "editing/ZEditFrame.h"
#include "overview/ScheduleStatistics.h"
#include "overview/ZOverFrame.h"
#include "shell/ZMainFrame.h"

#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

using test::OverviewWindow;

// Pending layout and paint events are handled first, so the grab shows the widget in its settled
// state.
void Picture(QWidget& widget, const char* name) {
    QApplication::processEvents();
    EXPECT_TRUE(test::SaveScreen(widget, name)) << name;
}

// The overview on a copy of the samples with two files scheduled.
struct SamplesWindow : OverviewWindow {
    // The samples are copied and made the current directory before Open, so they are there when
    // the window comes up. The double-clicks schedule two files, and the last click leaves the
    // selection on a third.
    SamplesWindow() {
        test::CopySamples(model.Path("samples"));
        model.current->Set(model.Path("samples"));
        Open({560, 380});
        DoubleClick(Files(), Row(Files(), "lines.c"));
        DoubleClick(Files(), Row(Files(), "sort.pas"));
        Click(Files(), Row(Files(), "stack.cpp"));
    }
};

TEST(OverviewPictures, OverviewAndItsMenusAndDialogs) {
    SamplesWindow w;
    Picture(*w.view, "overview");

    // The menu id also picks the list: 141 uses the file list at lines.c, 142 the schedule at its
    // first row. PreparePopup must return that same id before the menu is fetched.
    for (int id : {141, 142}) {
        ZOverListView& list = id == 141 ? w.Files() : w.Schedule();
        const int row = id == 141 ? w.Row(w.Files(), "lines.c") : 0;
        ASSERT_EQ(w.view->PreparePopup(&list, row), id);
        QMenu* menu = w.view->PopupMenu(id);
        menu->popup(list.viewport()->mapToGlobal(w.Centre(list, row)));
        Picture(*menu, id == 141 ? "overview_menu141" : "overview_menu142");
        menu->close();
    }

    // The loop last prepared the schedule's menu, so the file list is prepared again to make the
    // property title, text and icon those of lines.c.
    w.view->PreparePopup(&w.Files(), w.Row(w.Files(), "lines.c"));
    ZPropertyDialog property(w.view->propertyTitle(), w.view->propertyText(),
                             w.view->propertyIcon());
    property.show();
    Picture(property, "overview_property");

    ZSelectDirectoryDialog select(ListDrives(), w.model.Path("samples"), w.model.prompts);
    select.show();
    Picture(select, "select_directory");

    ZTabSettingDialog tab(4, w.model.prompts);
    tab.show();
    Picture(tab, "directory_tab_setting");

    // The figures come from the schedule that the two double-clicks in SamplesWindow filled.
    ZStatisticsDialog statistics(
        ComputeScheduleStatistics(w.model.overview->schedule()),
        static_cast<std::size_t>(w.model.app->pagination().blocks.AreasWithPieces()));
    statistics.show();
    Picture(statistics, "statistics");
}

// The main window over the samples: a button's prompt on the status line,
// and the File menu of an editing window with Update and Fallback.
TEST(OverviewPictures, ButtonPromptAndTheEditingWindowsFileMenu) {
    // Declared before the frame, which refers to model.app, so that the model is destroyed after
    // it.
    test::OverviewHarness model;
    test::EnsureApplication();
    test::CopySamples(model.Path("samples"));
    model.current->Set(model.Path("samples"));
    ZMainFrame frame(*model.app);
    ZOverFrame* window = ZOverFrame::Open(frame, *model.app);
    frame.resize(frame.minimumSize().expandedTo(QSize(760, 520)));
    frame.show();
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ZOverView& view = *window->view();
    auto* schedule = view.findChild<QAbstractButton*>("ctl35003");
    // A synthetic enter event stands in for the mouse moving over the button; sendEvent delivers
    // it before UpdateCommands and the picture.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(schedule, &enter);
    frame.UpdateCommands();
    Picture(frame, "overview_button_prompt");

    ZOverListView& files = *view.fileList();
    int row = -1;
    // Stops at the first match. If lines.c isn't listed, row stays -1 and the assertion below ends
    // the test before it is used as an index.
    for (int i = 0; i < files.Count() && row < 0; ++i)
        if (files.lines().Item(i).text == "lines.c")
            row = i;
    ASSERT_GE(row, 0);
    // The row is scrolled into view first, since the click goes to viewport coordinates and a row
    // outside the visible part would be missed.
    files.scrollTo(files.lines().index(row));
    QTest::mouseDClick(files.viewport(), Qt::LeftButton, {},
                       files.visualRect(files.lines().index(row)).center());
    QApplication::processEvents();
    ASSERT_NE(qobject_cast<ZEditFrame*>(frame.mdiArea()->activeSubWindow()), nullptr);
    frame.UpdateCommands();
    // Relies on File being the first menu in the bar.
    QMenu* file = frame.menuBar()->actions().front()->menu();
    file->popup(frame.mapToGlobal(QPoint(20, 20)));
    Picture(*file, "edit_file_menu");
    file->close();
}

} // namespace
} // namespace marlinde
