/*
 * Shows messages as modal Qt message boxes and turns the button pressed into a PromptAnswer. Ask
 * builds the box with ButtonsOf and IconOf, runs it and translates the result through AnswerOf,
 * which falls back on EscapeAnswer when no button was pressed. AskCategory passes its request to a
 * dialog function if one is set.
 */
#include "shell/QtPrompts.h"

#include "app/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace marlinde {

namespace {

QMessageBox::StandardButtons ButtonsOf(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
        return QMessageBox::Ok;
    case PromptButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case PromptButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enumeration; the box still gets a button to close it
    // with.
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::None:
        return QMessageBox::NoIcon;
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::Exclamation:
        return QMessageBox::Warning;
    case PromptIcon::Stop:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// What closing the box without a button (Escape, the title bar's close)
// means: the box's Cancel or No, or its only button.
PromptAnswer EscapeAnswer(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    // The remaining sets all contain a Cancel button.
    default:
        return PromptAnswer::Cancel;
    }
}

// QMessageBox::NoButton matches no case and takes the default branch: for a Yes/No box it becomes
// No.
PromptAnswer AnswerOf(int button, PromptButtons buttons) {
    switch (button) {
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Retry:
        return PromptAnswer::Retry;
    default:
        return EscapeAnswer(buttons);
    }
}

} // namespace

PromptAnswer QtPrompts::Ask(MessageId id, PromptButtons buttons, PromptIcon icon,
                            std::string_view arg1, std::string_view arg2) {
    const int messageId = Id(id);
    std::string text = FormatMessage(id, arg1, arg2);
    if (text.empty()) // an id without text still says which message it is
        text = "Message " + std::to_string(messageId);
    // Without a parent of its own the box belongs to the active window; if there is none either,
    // it stands alone.
    QWidget* parent = parent_ ? parent_.data() : QApplication::activeWindow();
    QMessageBox box(IconOf(icon), Title(), QString::fromUtf8(text.data(), qsizetype(text.size())),
                    ButtonsOf(buttons), parent);
    // The name carries the message id, so the box for message 1029 can be found as dlgMessage1029.
    box.setObjectName(QStringLiteral("dlgMessage%1").arg(messageId));
    box.setWhatsThis(box.text());
    // Enter takes the first button (OK, Yes, Retry), as the platform's boxes do.
    const QList<QAbstractButton*> shown = box.buttons();
    // Each set from ButtonsOf holds exactly one of OK, Yes and Retry, so one default is chosen
    // whatever order the buttons come in. The cast relies on Qt making its standard buttons as
    // QPushButton.
    for (QAbstractButton* b : shown) {
        const auto role = box.standardButton(b);
        if (role == QMessageBox::Ok || role == QMessageBox::Yes || role == QMessageBox::Retry)
            box.setDefaultButton(static_cast<QPushButton*>(b));
    }
    // Runs a nested event loop: timers and other events are still handled, so program state may
    // have changed when it returns.
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    return AnswerOf(clicked ? box.standardButton(clicked) : QMessageBox::NoButton, buttons);
}

bool QtPrompts::AskCategory(CategoryRequest& request) {
    // Without a dialog function the result is false, and the request is left as it came.
    return categoryDialog_ ? categoryDialog_(request) : false;
}

} // namespace marlinde
