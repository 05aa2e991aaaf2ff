#include "editing/ZPageRangeBar.h"

#include "app/UserPrompts.h"
#include "engine/ZPageIterator.h"
#include "engine/ZSourceFile.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace marlinde {

ZPageRangeBar::ZPageRangeBar(UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("dlg117"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    mode_ = new QPushButton(QStringLiteral("Auto"), this);
    mode_->setObjectName(QStringLiteral("ctl1054"));
    // A click on the button must not take the focus from a range being
    // typed: the switch itself decides what becomes of it.
    mode_->setFocusPolicy(Qt::TabFocus);
    mode_->setAutoDefault(false);
    // As wide as the wider of its two captions.
    const QFontMetrics metrics(mode_->font());
    const int caption = std::max(metrics.horizontalAdvance(QStringLiteral("Manual")),
                                 metrics.horizontalAdvance(QStringLiteral("Auto")));
    mode_->setMinimumWidth(caption + 4 * metrics.averageCharWidth());
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("ctl1055"));
    edit_->installEventFilter(this);
    layout->addWidget(mode_);
    layout->addWidget(edit_, 1); // stretched to the bar's right end
    setTabOrder(mode_, edit_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(mode_, &QPushButton::clicked, this, &ZPageRangeBar::ToggleMode);
    connect(edit_, &QLineEdit::returnPressed, this, [this] {
        if (!editing_)
            SetEditing(!automatic_);
        ValidateRange();
    });
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        // Typing is editing, wherever the focus came from.
        if (!automatic_ && !editing_)
            SetEditing(true);
        errorAt_ = -1;
    });
}

void ZPageRangeBar::SetFile(ZSourceFile* file) {
    file_ = file;
    editing_ = keepText_ = rejected_ = false;
    if (file_ != nullptr)
        automatic_ = file_->PrintSelection() != kManualPages;
    Refresh(false);
}

void ZPageRangeBar::SetEditing(bool on) {
    if (!on)
        errorAt_ = -1;
    if (editing_ == on)
        return;
    editing_ = on;
    emit rangeEditingChanged();
}

void ZPageRangeBar::ToggleMode() {
    if (file_ == nullptr)
        return;
    // A range typed but not committed goes with the mode it was typed in.
    SetEditing(false);
    keepText_ = rejected_ = false;
    automatic_ = !automatic_;
    Refresh(automatic_);
}

void ZPageRangeBar::SwitchToAuto() {
    SetEditing(false);
    keepText_ = rejected_ = false;
    automatic_ = true;
    if (file_ != nullptr)
        file_->SetPrintMode(true);
}

void ZPageRangeBar::Refresh(bool focusView) {
    if (file_ == nullptr)
        return;
    mode_->setText(automatic_ ? QStringLiteral("Auto") : QStringLiteral("Manual"));
    file_->SetPrintMode(automatic_);
    const QString text = QString::fromStdString(
        file_->FormatSelection(automatic_ ? kPagesNeedingPrinting : kManualPagesOnly));
    // An empty box in manual mode still shows the selection, greyed.
    edit_->setPlaceholderText(text);
    if (!keepText_)
        edit_->setText(text);
    keepText_ = false;
    edit_->setReadOnly(automatic_);
    emit selectionShown();
    // Only a visible window takes the focus (a window being built is not).
    if (!isVisible())
        return;
    if (focusView) {
        if (view_ != nullptr)
            view_->setFocus(Qt::OtherFocusReason);
    } else {
        edit_->setFocus(Qt::OtherFocusReason);
    }
}

void ZPageRangeBar::EnterEditBox() {
    if (automatic_ || file_ == nullptr)
        return;
    SetEditing(true);
    // Back in a rejected range, however the focus came (the message box
    // closing, the window activated again): the caret goes on the error.
    if (errorAt_ >= 0) {
        edit_->deselect();
        edit_->setCursorPosition(errorAt_);
        return;
    }
    // The page count is no part of the range.
    QString text = edit_->text();
    if (const qsizetype open = text.indexOf(u'('); open >= 0)
        text.truncate(open);
    edit_->setText(text);
    edit_->selectAll();
}

bool ZPageRangeBar::ValidateRange() {
    if (!editing_ || file_ == nullptr)
        return true;
    SetEditing(false);
    const std::string text = edit_->text().toStdString();
    const std::optional<std::size_t> error = file_->ApplySelection(text);
    if (!error) {
        rejected_ = false;
        Refresh(true);
        return true;
    }
    keepText_ = rejected_ = true;
    QApplication::beep();
    prompts_.Ask(MessageId::PageRangeInError, PromptButtons::Ok, PromptIcon::Exclamation);
    // Still the range being typed: the next action asks again. The caret
    // goes on the first character in error (a count of bytes of the range's
    // text, which is ASCII when it is valid up to there).
    SetEditing(true);
    errorAt_ = static_cast<int>(QString::fromStdString(text.substr(0, *error)).size());
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->deselect();
    edit_->setCursorPosition(errorAt_);
    return false;
}

bool ZPageRangeBar::ShowsSelection() const {
    const QString text = edit_->text().trimmed();
    return !text.isEmpty() && text != QStringLiteral("(0)");
}

bool ZPageRangeBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        if (event->type() == QEvent::FocusIn) {
            EnterEditBox();
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Leaving the box commits the range; another window or a menu
            // taking the focus for a moment does not. A click in the view
            // validates by itself: the check waits until that click is
            // handled and asks only when the focus stayed away.
            if (editing_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, [this] {
                    if (!edit_->hasFocus())
                        ValidateRange();
                });
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace marlinde
