#include "overview/ZOverFrame.h"

#include "overview/ZOverView.h"
#include "overview/ZOverview.h"
#include "session/ZApp.h"
#include "shell/ZMainFrame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

namespace marlinde {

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
    connect(this, &QMdiSubWindow::aboutToActivate, view, [view] {
        // After the activation itself, so that the focus goes to the file list.
        QTimer::singleShot(0, view, [view] { view->OnActivated(); });
    });
}

ZOverFrame::~ZOverFrame() {
    // The view observes the model's schedule: it goes first.
    delete view_;
}

ZOverFrame* ZOverFrame::Open(ZMainFrame& frame, ZApp& app) {
    auto model =
        std::make_unique<ZOverview>(app, app.currentDirectory(), app.telltale(), app.pagination());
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
