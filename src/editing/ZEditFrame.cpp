#include "editing/ZEditFrame.h"

#include "app/Messages.h"
#include "editing/EditCommandIds.h"
#include "editing/EditWindowHost.h"
#include "editing/ZEditDoc.h"
#include "editing/ZEditView.h"
#include "editing/ZPageRangeBar.h"
#include "editing/ZScrollerBar.h"
#include "editing/ZTitleBar.h"
#include "engine/ZSourceFile.h"
#include "session/ZApp.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>

namespace marlinde {

namespace {

// The widget's rectangle in `frame`'s coordinates.
QRect RectIn(const QWidget* widget, const QWidget* frame) {
    return QRect(widget->mapTo(frame, QPoint(0, 0)), widget->size());
}

} // namespace

ZEditFrame::ZEditFrame(ZApp& app, ZSourceFile& file, EditWindowHost* host, QWidget* parent)
    : QMdiSubWindow(parent), document_(std::make_unique<ZEditDoc>(file.Path())), host_(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ZEditFrame"));
    setWindowTitle(QString::fromStdString(document_->PathName()));
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // In the order the frame makes them: title bar, scroller, page range bar.
    titleBar_ = new ZTitleBar(content);
    scroller_ = new ZScroller(content);
    rangeBar_ = new ZPageRangeBar(app.prompts(), content);
    // Context help numbers of the bars: the control base and the bar's id.
    titleBar_->setProperty("helpContext", 0x50000 + 106);
    rangeBar_->setProperty("helpContext", 0x50000 + 105);
    view_ = new ZEditView(app, file, host, content);
    view_->SetBars(titleBar_, rangeBar_, scroller_);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(view_, 1);
    middle->addWidget(scroller_);
    column->addWidget(titleBar_);
    column->addLayout(middle, 1);
    column->addWidget(rangeBar_);
    setWidget(content);
    // However small the window is made, the scroller's four buttons show
    // (and the view gives up its width before the scroller does).
    view_->setMinimumWidth(1);
    setMinimumHeight(minimumSizeHint().height());

    using namespace command;
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    AddCommand(kFirstPage, {ctrl(Qt::Key_Home)});
    AddCommand(kPreviousPage, {ctrl(Qt::Key_PageUp)});
    AddCommand(kNextPage, {ctrl(Qt::Key_PageDown)});
    AddCommand(kLastPage, {ctrl(Qt::Key_End)});
    AddCommand(kPreviousScreen, {QKeySequence(Qt::Key_PageUp)});
    AddCommand(kNextScreen, {QKeySequence(Qt::Key_PageDown)});
    AddCommand(kLineUp, {QKeySequence(Qt::Key_Up)});
    AddCommand(kLineDown, {QKeySequence(Qt::Key_Down)});
    AddCommand(kAddUpdatePageBreak, {QKeySequence(Qt::Key_Insert)});
    AddCommand(kDeletePageBreak, {QKeySequence(Qt::Key_Delete)});
    AddCommand(kStyle, {})->setText(QStringLiteral("&Style..."));
    QAction* close = AddCommand(kFileClose, {});
    close->setText(QStringLiteral("&Close"));
    // Undo, Redo and To Parent Directory are the main frame's commands,
    // which reach the window through HandleCommand; Ctrl+A, Redo's key in
    // this window, is no key of the frame's.
    auto* redo = new QShortcut(ctrl(Qt::Key_A), this);
    redo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(redo, &QShortcut::activated, this, [this] { view_->OnCommand(kRedo); });
    // Escape cancels a title edit (the title bar's own accelerators).
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, view_, &ZEditView::CancelTitleEdit);

    connect(view_, &ZEditView::commandStateChanged, this, &ZEditFrame::OnCommandStateChanged);
    // The scroller's buttons are the view's page commands.
    connect(scroller_, &ZScroller::command, view_, [this](int id) { view_->OnCommand(id); });
    connect(rangeBar_, &ZPageRangeBar::rangeEditingChanged, this,
            &ZEditFrame::OnCommandStateChanged);
    connect(rangeBar_, &ZPageRangeBar::selectionShown, this, [this] {
        if (host_ != nullptr && view_->file() != nullptr)
            host_->PrintSelectionShown(*view_->file());
    });
    connect(view_, &ZEditView::closeRequested, this, [this] {
        hide();
        deleteLater();
    });
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                const bool was = before.testFlag(Qt::WindowActive);
                const bool is = now.testFlag(Qt::WindowActive);
                if (was != is && !closing_)
                    view_->OnActivateView(is);
            });
    UpdateCommands();
}

ZEditFrame::~ZEditFrame() {
    // The window area reports the deactivation of a window being destroyed;
    // by then there is nothing left to save or update.
    closing_ = true;
    view_->disconnect(this);
    // Leave the window area while this window is still whole: the area
    // activates the next window as we go, and the main frame asks the window
    // it last knew as current for its menus (when the application is not
    // active, that is this one).
    if (QMdiArea* area = mdiArea())
        area->removeSubWindow(this);
}

QAction* ZEditFrame::AddCommand(int commandId, std::initializer_list<QKeySequence> keys) {
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("cmd%1").arg(commandId));
    if (const char* prompt = CommandPrompt(commandId)) {
        action->setStatusTip(QString::fromUtf8(prompt));
        action->setWhatsThis(QString::fromUtf8(prompt));
    }
    action->setShortcuts(QList<QKeySequence>(keys));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, [this, commandId] {
        if (commandId == command::kFileClose) {
            if (!view_->editing())
                close();
            return;
        }
        view_->OnCommand(commandId);
    });
    addAction(action);
    return action;
}

QAction* ZEditFrame::action(int commandId) const {
    return findChild<QAction*>(QStringLiteral("cmd%1").arg(commandId), Qt::FindDirectChildrenOnly);
}

void ZEditFrame::UpdateCommands() {
    for (int id : {command::kAddUpdatePageBreak, command::kDeletePageBreak}) {
        if (QAction* a = action(id))
            a->setEnabled(view_->CommandEnabled(id));
    }
    if (QAction* a = action(command::kFileClose))
        a->setEnabled(!view_->editing());
}

void ZEditFrame::OnCommandStateChanged() {
    UpdateCommands();
    if (host_ != nullptr)
        host_->CommandStateChanged();
}

bool ZEditFrame::HandleCommand(int commandId) {
    switch (commandId) {
    case command::kUndo:
    case command::kRedo:
    case command::kToParentDirectory:
    case command::kGoToEditor:
    case command::kNextSoftPage:
    case command::kPreviousSoftPage:
        view_->OnCommand(commandId);
        return true;
    case command::kFileSave:
        return true; // the document is never written
    default:
        return false;
    }
}

bool ZEditFrame::UpdateCommand(int commandId, QAction& action) {
    switch (commandId) {
    case command::kUndo:
    case command::kRedo:
    case command::kToParentDirectory:
    case command::kGoToEditor:
    case command::kNextSoftPage:
    case command::kPreviousSoftPage:
        action.setEnabled(view_->CommandEnabled(commandId));
        return true;
    case command::kFileSave:
        action.setEnabled(false);
        return true;
    case command::kPageField:
        action.setText(view_->pageField());
        return true;
    case command::kSourceLineIndicator:
        action.setText(view_->sourceLineField());
        action.setEnabled(!view_->sourceLineField().isEmpty());
        return true;
    default:
        return false;
    }
}

void ZEditFrame::DeactivateView() {
    released_ = true;
    view_->OnActivateView(false);
}

bool ZEditFrame::AllowWindowCommand() {
    // The end of the session closes the window all the same.
    return closing_ || released_ || rangeBar_->ValidateRange();
}

bool ZEditFrame::HoldsUser() const {
    return !closing_ && !released_ && rangeBar_->RangeRejected();
}

void ZEditFrame::closeEvent(QCloseEvent* event) {
    // A manual page range in error keeps the window open until it is
    // corrected.
    if (!AllowWindowCommand()) {
        event->ignore();
        return;
    }
    // Leaving the window writes its page breaks first.
    if (!closing_) {
        view_->OnActivateView(false);
        closing_ = true;
    }
    QMdiSubWindow::closeEvent(event);
}

void ZEditFrame::mousePressEvent(QMouseEvent* event) {
    // Validating shows the message and puts the caret on the error.
    pressDropped_ = !AllowWindowCommand();
    if (pressDropped_) {
        event->accept();
        return;
    }
    QMdiSubWindow::mousePressEvent(event);
}

void ZEditFrame::mouseDoubleClickEvent(QMouseEvent* event) {
    // The double click's first press was refused with its message already.
    if (pressDropped_) {
        event->accept();
        return;
    }
    QMdiSubWindow::mouseDoubleClickEvent(event);
}

void ZEditFrame::mouseMoveEvent(QMouseEvent* event) {
    // Dragging after a refused press neither moves nor sizes the window.
    if (pressDropped_ && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    QMdiSubWindow::mouseMoveEvent(event);
}

void ZEditFrame::mouseReleaseEvent(QMouseEvent* event) {
    // Released over a title bar button, a refused press would still press it.
    if (pressDropped_) {
        event->accept();
        return;
    }
    QMdiSubWindow::mouseReleaseEvent(event);
}

ZEditFrame* EditFrameOf(const ZSourceFile& file) {
    auto* view = dynamic_cast<ZEditView*>(file.View());
    if (view == nullptr)
        return nullptr;
    for (QObject* o = view->parent(); o != nullptr; o = o->parent())
        if (auto* frame = qobject_cast<ZEditFrame*>(o))
            return frame;
    return nullptr;
}

int OpenFileDisplay(ZApp& app, ZSourceFile& file, std::uint32_t n, EditWindowHost* host) {
    if (const int error = LoadDisplayText(file); error != 0)
        return error;
    ZEditFrame* frame = EditFrameOf(file);
    if (frame == nullptr) {
        frame = new ZEditFrame(app, file, host);
        if (host != nullptr)
            host->AddEditWindow(*frame);
        else
            frame->show();
    } else if (host != nullptr) {
        host->ActivateEditWindow(*frame);
    } else {
        frame->show();
        frame->raise();
        frame->activateWindow();
    }
    if (n != 0)
        frame->view()->ScrollTo(n);
    return 0;
}

void RelayoutFileDisplay(ZSourceFile& file) {
    if (auto* view = dynamic_cast<ZEditView*>(file.View()))
        view->AfterRepagination();
}

int ZEditFrame::HelpHitTest(const QPoint& point) const {
    if (scroller_->isVisible() && RectIn(scroller_, this).contains(point)) {
        for (int i = 0; i < 4; ++i) {
            const QToolButton* button = scroller_->button(i);
            if (button->isVisible() && RectIn(button, this).contains(point))
                return 0x10000 + ZScroller::kCommands.at(static_cast<std::size_t>(i));
        }
        return scroller_->property("helpContext").toInt();
    }
    for (const QWidget* bar :
         {static_cast<const QWidget*>(rangeBar_), static_cast<const QWidget*>(titleBar_)})
        if (bar->isVisible() && RectIn(bar, this).contains(point))
            return bar->property("helpContext").toInt();
    return kWindowHelp;
}

} // namespace marlinde
