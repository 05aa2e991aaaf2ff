#include "shell/ZSizeView.h"

#include "resources/DialogTemplates.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>

namespace marlinde {

ZSizeView::ZSizeView(int templateId, QWidget* parent) : QWidget(parent), templateId_(templateId) {
    setObjectName(QStringLiteral("dlg%1").arg(templateId));
    // The view takes the focus so that it can pass it on to its control.
    setFocusPolicy(Qt::StrongFocus);
}

QSize ZSizeView::sizeHint() const {
    const QSize size = DialogSizeInPixels(templateId_);
    return size.isEmpty() ? QWidget::sizeHint() : size;
}

void ZSizeView::RememberFocus() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus))
        lastFocus_ = focus;
}

bool ZSizeView::event(QEvent* event) {
    // The main window losing activation: the focus is still where it was.
    if (event->type() == QEvent::WindowDeactivate)
        RememberFocus();
    return QWidget::event(event);
}

void ZSizeView::focusInEvent(QFocusEvent* event) {
    if (lastFocus_ && lastFocus_->isEnabled() && lastFocus_->isVisible()) {
        lastFocus_->setFocus(event->reason());
        return;
    }
    // The control is gone: the view's first control in tab order takes it.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(this)) {
            w->setFocus(event->reason());
            return;
        }
    }
    QWidget::focusInEvent(event);
}

} // namespace marlinde
