/*
 * Lays out the title row and reports what the user does with it by signals: a click on OK or
 * Return in the edit box emits accepted(), a click on Cancel emits cancelled(). Neither signal
 * hides the bar or carries the text, so a receiver has to fetch it with Title(). Open() and
 * InsertWord() both end with the focus in the edit box, ready for typing.
 */
#include "editing/ZTitleBar.h"

#include "editing/EditCommandIds.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace marlinde {

ZTitleBar::ZTitleBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dlg132"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("cmd%1").arg(command::kTitleOk));
    ok_->setDefault(true);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("ctl1120"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmd%1").arg(command::kTitleCancel));
    // The edit box takes every change of the bar's width.
    layout->addWidget(ok_);
    layout->addWidget(edit_, 1);
    layout->addWidget(cancel_);
    setTabOrder(ok_, edit_);
    setTabOrder(edit_, cancel_);
    connect(ok_, &QPushButton::clicked, this, &ZTitleBar::accepted);
    connect(edit_, &QLineEdit::returnPressed, this, &ZTitleBar::accepted);
    connect(cancel_, &QPushButton::clicked, this, &ZTitleBar::cancelled);
    // Hidden explicitly, the bar stays out of sight when its parent window is shown, until Open()
    // shows it.
    hide();
}

QString ZTitleBar::Title() const {
    return edit_->text();
}

void ZTitleBar::Open(const QString& title) {
    edit_->setText(title);
    show();
    PlaceCaret(static_cast<int>(title.size()));
}

void ZTitleBar::PlaceCaret(int position) {
    edit_->deselect();
    edit_->setCursorPosition(position);
    edit_->setFocus(Qt::OtherFocusReason);
}

void ZTitleBar::InsertWord(QString word, bool identifierMode) {
    const QString text = edit_->text();
    // With a selection the word goes in front of it; the selection is dropped first because
    // insert() would replace it.
    int p = edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
    if (p < 0 || p > text.size())
        p = static_cast<int>(text.size());
    edit_->deselect();
    edit_->setCursorPosition(p);
    if (p > 0) {
        const QChar c = text.at(p - 1);
        if (c == u' ') {
        } else if (c == u'!') {
            if (p > 1) // after a leading "!" alone the word follows at once
                word.prepend(QStringLiteral("  "));
        } else if (c == u'&' || c == u',' || c == u';') {
            word.prepend(u' ');
        } else if (c == u'.' || c == u'?') {
            word.prepend(QStringLiteral("  "));
        } else if (c == u':') {
            if (!identifierMode)
                word.prepend(u' ');
        } else {
            word.prepend(identifierMode ? QStringLiteral(", ") : QStringLiteral(" "));
        }
    }
    // A blank that already follows is used as it is: "Read" put after "Open" in "Open Close" in
    // identifier mode goes in as ", Read," and gives "Open, Read, Close".
    if (p < text.size()) {
        const QChar c = text.at(p);
        if (c == u' ') {
            if (identifierMode)
                word.append(u',');
        } else if (QStringLiteral("!,.:;?").contains(c)) {
        } else if (c == u'&') {
            word.append(u' ');
        } else {
            word.append(identifierMode ? QStringLiteral(", ") : QStringLiteral(" "));
        }
    }
    edit_->insert(word);
    edit_->setFocus(Qt::OtherFocusReason);
}

} // namespace marlinde
