/*
 * Builds the dialogs' number fields and reads them back, with one refusal for text that is no
 * integer and for a number out of bounds.
 */
#include "dialogs/DialogIntegers.h"

#include "app/UserPrompts.h"

#include <QLineEdit>

#include <string>

namespace marlinde {

namespace {
constexpr MessageId kRangeMessage = MessageId::IntegerOutOfRange;
} // namespace

bool ReadDialogInteger(QLineEdit* edit, int low, int high, UserPrompts& prompts, int& value) {
    bool ok = false;
    // `ok` stays false for empty text, for letters and for a number too large for int; `value` is
    // written only on success.
    const int number = edit->text().trimmed().toInt(&ok);
    if (ok && number >= low && number <= high) {
        value = number;
        return true;
    }
    prompts.Ask(kRangeMessage, PromptButtons::Ok, PromptIcon::Exclamation, std::to_string(low),
                std::to_string(high));
    edit->selectAll();
    edit->setFocus();
    return false;
}

QLineEdit* NewIntegerField(int value, const char* objectName, QWidget* parent) {
    auto* edit = new QLineEdit(QString::number(value), parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(12);
    edit->setMaximumWidth(edit->fontMetrics().averageCharWidth() * 10);
    return edit;
}

} // namespace marlinde
