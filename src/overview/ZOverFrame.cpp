#include "overview/ZOverFrame.h"

#include "editing/ZEditFrame.h"
#include "editing/ZEditView.h"
#include "editing/ZPageRangeBar.h"
#include "engine/ZSourceFile.h"
#include "overview/OverviewWiring.h"
#include "overview/SourceFileFacts.h"
#include "overview/ZOverView.h"
#include "overview/ZOverview.h"
#include "session/ZApp.h"
#include "shell/MainFrameEditHost.h"
#include "shell/ZMainFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

namespace marlinde {

namespace {

// An editing window's part in printing its file: the page range bar is
// applied and refreshed, the page breaks saved first.
class EditWindowHooks : public FileCommandHooks {
public:
    explicit EditWindowHooks(ZEditFrame& window) : window_(window) {}
    bool ValidatePageRange() override { return window_.pageRangeBar()->ValidateRange(); }
    int SaveEdits() override { return window_.view()->file()->SaveEdits(); }
    void Refresh() override { window_.pageRangeBar()->Refresh(); }

private:
    ZEditFrame& window_;
};

// The scheduled file shown in the active editing window, or none.
ZScheduledFile* ActiveEditedFile(ZMainFrame& frame, ZOverview& overview, ZEditFrame*& window) {
    window = qobject_cast<ZEditFrame*>(frame.mdiArea()->activeSubWindow());
    if (!window || !window->view() || !window->view()->file())
        return nullptr;
    const ZSourceFile* source = window->view()->file();
    for (const auto& dir : overview.schedule().Directories())
        for (const auto& file : dir->files)
            if (file->source.get() == source)
                return file.get();
    return nullptr;
}

// The active editing window's file while that window takes a file command:
// not busy and no title being edited.
ZScheduledFile* ReadyEditedFile(ZMainFrame& frame, ZOverview& overview, ZEditFrame*& window) {
    ZScheduledFile* file = ActiveEditedFile(frame, overview, window);
    if (file == nullptr || window->view()->busy() || window->view()->editing())
        return nullptr;
    return file;
}

} // namespace

ZOverFrame::ZOverFrame(ZOverView* view, QWidget* parent) : QMdiSubWindow(parent), view_(view) {
    setObjectName("ZOverFrame");
    setWidget(view);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(view->title());
    view->setTitle = [this](const QString& title) { setWindowTitle(title); };
    view->raiseFrame = [this] {
        if (QMdiArea* area = mdiArea())
            area->setActiveSubWindow(this);
        raise();
        if (isMinimized())
            showNormal();
    };
    connect(this, &QMdiSubWindow::aboutToActivate, view, [this, view] {
        // After the activation itself, so that the focus goes to the file list;
        // not when another window was activated meanwhile (a file displayed
        // at once), since the focus would bring the overview back in front.
        QTimer::singleShot(0, view, [this, view] {
            QMdiArea* area = mdiArea();
            if (area && area->activeSubWindow() && area->activeSubWindow() != this)
                return;
            view->OnActivated();
        });
    });
}

ZOverFrame::~ZOverFrame() {
    // The view observes the model's schedule: it goes first.
    delete view_;
}

ZOverFrame* ZOverFrame::Open(ZMainFrame& frame, ZApp& app) {
    std::unique_ptr<ZOverview> model = MakeOverview(app);
    auto* view = new ZOverView(app, *model);
    auto* window = new ZOverFrame(view);
    window->model_ = std::move(model);
    view->SetFrame(&frame);
    frame.AddChild(window, view);
    frame.SetOverview(view);
    ZOverview* overview = window->model_.get();
    frame.SetCommandHandler(32852, [&app, overview, &frame] {
        ZOverView::ShowStatistics(app, overview->schedule(), &frame);
    });
    // Display and double clicks open editing windows in the frame.
    auto made =
        std::make_unique<MainFrameEditHost>(frame, &overview->schedule(), &overview->softPages());
    // Next Soft Page while no editing window takes it: a walk from the start.
    MainFrameEditHost* walker = made.get();
    frame.SetCommandHandler(
        32818, [walker] { walker->StartSoftPageWalk(); },
        [&app, overview] { return overview->softPages().State(app.reportSoft() != 0) != 0; });
    // A window's page range bar shows the file's pages to print: so does
    // the file's entry in the schedule list.
    made->showSelection = [view, overview](ZSourceFile& source) {
        for (const auto& dir : overview->schedule().Directories())
            for (const auto& file : dir->files)
                if (file->source.get() == &source) {
                    view->ShowScheduledFile(*file);
                    return;
                }
    };
    window->editHost_ = std::move(made);
    EditWindowHost* host = window->editHost_.get();
    view->openFileDisplay = [&app, host](ZScheduledFile& file) {
        return OpenFileDisplay(app, *file.source, 0, host);
    };
    // Print, Update and Fallback from an editing window act on its file;
    // the overview shows the file's new state afterwards. (With the overview
    // active, the overview takes them itself.)
    frame.SetCommandHandler(
        57607,
        [&frame, overview, view] {
            ZEditFrame* editing = nullptr;
            if (ZScheduledFile* file = ReadyEditedFile(frame, *overview, editing)) {
                EditWindowHooks hooks(*editing);
                view->PrintFromEditor(*file, hooks);
            }
        },
        [&frame, overview] {
            ZEditFrame* editing = nullptr;
            const ZScheduledFile* file = ReadyEditedFile(frame, *overview, editing);
            // The changed pages shown as "(0)": there is nothing to print. A
            // manual range is the bar's to judge when Print applies it; one
            // left empty or of no pages has nothing to print either.
            if (file == nullptr)
                return false;
            const ZPageRangeBar& bar = *editing->pageRangeBar();
            return bar.IsAuto() ? ScheduledPagesToPrint(*file) > 0 : bar.ShowsSelection();
        });
    // Update records in the file's own directory, so that one must be writable.
    frame.SetCommandHandler(
        57609,
        [&frame, overview, view] {
            ZEditFrame* editing = nullptr;
            if (ZScheduledFile* file = ReadyEditedFile(frame, *overview, editing)) {
                EditWindowHooks hooks(*editing);
                view->UpdateFromEditor(*file, hooks);
            }
        },
        [&frame, overview] {
            ZEditFrame* editing = nullptr;
            const ZScheduledFile* file = ReadyEditedFile(frame, *overview, editing);
            return file != nullptr && file->directory != nullptr && file->directory->writable;
        });
    frame.SetCommandHandler(
        32853,
        [&frame, overview, view] {
            ZEditFrame* editing = nullptr;
            if (ZScheduledFile* file = ActiveEditedFile(frame, *overview, editing)) {
                EditWindowHooks hooks(*editing);
                view->FallbackFromEditor(*file, hooks);
            }
        },
        [&frame, &app, overview] {
            ZEditFrame* editing = nullptr;
            return ActiveEditedFile(frame, *overview, editing) != nullptr &&
                   app.currentDirectory().AutosaveExists();
        });
    window->show();
    return window;
}

void ZOverFrame::closeEvent(QCloseEvent* event) {
    // There is one overview for the whole run: closing it is Exit.
    event->ignore();
    QWidget* top = mdiArea() ? mdiArea()->window() : nullptr;
    if (top && top != this)
        QTimer::singleShot(0, top, [top] { top->close(); });
}

} // namespace marlinde
