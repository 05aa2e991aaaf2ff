/*
 * Drives an overview window in tests as a user would, through its actions, buttons, lists and
 * modal dialogs, and reads back what it shows. A test writes files through the model, calls Open
 * to build the view on them, and then uses the helpers, which dereference the view and so need
 * Open first. The view's two callbacks record their calls in the struct instead of opening or
 * raising a real window. Modal dialogs need a separate helper, because the call that brings one up
 * blocks until it closes.
 */
#pragma once

#include "../unit/overview/OverviewHarness.h"
#include "FrameTestSupport.h"
#include "overview/ZOverListView.h"
#include "overview/ZOverView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marlinde::test {

// The overview window over a temporary directory: the model harness and the
// view on it, shown offscreen.
struct OverviewWindow {
    OverviewHarness model;
    std::unique_ptr<ZOverView> view;
    std::vector<std::string> opened; // files the editing window was asked to open
    int raised = 0;

    OverviewWindow() { EnsureApplication(); }
    // The view goes first: its callbacks hold `this`, and members destroyed in reverse order would
    // otherwise take `opened` and `raised` away while the view still lived.
    ~OverviewWindow() { view.reset(); }

    // Shows the view on the harness's current directory (after the files
    // have been written).
    void Open(QSize size = {640, 420}) {
        view = std::make_unique<ZOverView>(*model.app, *model.overview);
        view->openFileDisplay = [this](ZScheduledFile& file) {
            opened.push_back(file.entry.Text());
            return 0;
        };
        view->raiseFrame = [this] { ++raised; };
        view->resize(size);
        view->show();
        QApplication::processEvents();
        view->Refresh();
    }

    ZOverListView& Files() const { return *view->fileList(); }
    ZOverListView& Schedule() const { return *view->scheduleList(); }
    // Takes the view's own commands alone; an id without an action there would dereference null,
    // so shared ones go through Run and Enabled.
    QAction& Command(int id) const { return *view->Action(id); }
    // A command of the view or, for the frame's shared ones, as the frame
    // routes it to the active overview.
    void Run(int id) const {
        if (QAction* own = view->Action(id))
            own->trigger();
        else
            ASSERT_TRUE(view->HandleCommand(id)) << id;
    }
    bool Enabled(int id) const {
        if (QAction* own = view->Action(id))
            return own->isEnabled();
        // A shared command has no action in the view, so its state is read from a throwaway one. A
        // new QAction starts enabled, so a handler that leaves it untouched reads as enabled.
        QAction probe;
        EXPECT_TRUE(view->UpdateCommand(id, probe)) << id;
        return probe.isEnabled();
    }
    // Buttons are found by object name: id 35005 looks for "ctl35005", which must exist.
    QAbstractButton& Button(int id) const {
        return *view->findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(id));
    }

    std::vector<std::string> Texts(const ZOverListView& list) const {
        std::vector<std::string> texts;
        for (int i = 0; i < list.Count(); ++i)
            texts.push_back(const_cast<ZOverListView&>(list).lines().Item(i).text.toStdString());
        return texts;
    }
    std::vector<int> Icons(const ZOverListView& list) const {
        std::vector<int> icons;
        for (int i = 0; i < list.Count(); ++i)
            icons.push_back(const_cast<ZOverListView&>(list).lines().Item(i).icon);
        return icons;
    }
    // With equal texts the first row wins; with none the test is marked failed but runs on with
    // -1.
    int Row(const ZOverListView& list, const std::string& text) const {
        for (int i = 0; i < list.Count(); ++i)
            if (const_cast<ZOverListView&>(list).lines().Item(i).text.toStdString() == text)
                return i;
        ADD_FAILURE() << "no line " << text;
        return -1;
    }
    QPoint Centre(ZOverListView& list, int row) const {
        // Scrolling comes first, since visualRect is relative to the viewport and a row out of
        // view would give a point outside it.
        list.scrollTo(list.lines().index(row));
        return list.visualRect(list.lines().index(row)).center();
    }
    void Click(ZOverListView& list, int row) const {
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, Centre(list, row));
    }
    void DoubleClick(ZOverListView& list, int row) const {
        const QPoint at = Centre(list, row);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }
    void Key(ZOverListView& list, Qt::Key key, char text = 0) const {
        list.setFocus();
        // A nonzero `text` takes precedence and `key` is then ignored.
        if (text)
            QTest::keyClick(&list, text);
        else
            QTest::keyClick(&list, key);
    }
    std::vector<std::string> Selected(const ZOverListView& list) const {
        std::vector<std::string> names;
        for (int row : list.SelectedRows())
            names.push_back(const_cast<ZOverListView&>(list).lines().Item(row).text.toStdString());
        return names;
    }
    std::vector<std::string> ScheduledNames() const {
        std::vector<std::string> names;
        // Read from the model rather than the list, so directory lines are absent and files come
        // grouped by directory.
        for (const auto& dir : model.overview->schedule().Directories())
            for (const auto& f : dir->files)
                names.push_back(f->entry.Text());
        return names;
    }
};

// Runs `inside` on the modal dialog that `open` brings up, once it shows.
template <typename Dialog>
void WithModal(const std::function<void()>& open, const std::function<void(Dialog&)>& inside) {
    // Shared with the timer callbacks, since one may still be queued when this function returns.
    struct State {
        bool seen = false;
        bool done = false;
        std::function<void(Dialog&)> inside;
    };
    auto state = std::make_shared<State>();
    state->inside = inside;
    // The function refers to itself weakly to avoid an ownership cycle; the pending timer's copy
    // keeps it alive between polls.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [state, weak = std::weak_ptr<std::function<void()>>(poll)] {
        if (state->done || state->seen)
            return;
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            state->seen = true;
            state->inside(*dialog);
            return;
        }
        // No dialog yet, or one of another type: look again in 10 ms.
        if (auto again = weak.lock())
            QTimer::singleShot(10, [again] { (*again)(); });
    };
    // Queued before `open`, which blocks in the dialog's own event loop; that loop fires the
    // timer. `inside` therefore has to close the dialog, or `open` does not return.
    QTimer::singleShot(0, [poll] { (*poll)(); });
    open();
    // Stops a late poll from running `inside`, whose captures may be gone by then.
    state->done = true;
    EXPECT_TRUE(state->seen) << "the dialog did not show";
}

// Copies the samples into `dir`.
inline void CopySamples(const std::string& dir) {
    std::filesystem::create_directories(dir);
    // Top level only: subdirectories and dot files are skipped.
    for (const auto& e : std::filesystem::directory_iterator(MARLINDE_SAMPLES))
        if (e.is_regular_file() && e.path().filename().string()[0] != '.')
            std::filesystem::copy_file(e.path(), dir + "/" + e.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
}

} // namespace marlinde::test
