#pragma once

class QLineEdit;
class QWidget;

namespace marlinde {

class UserPrompts;

// The dialogs' number fields: the integer in `edit` when it lies in
// [low, high]; otherwise the platform's range message ("Please enter an
// integer between %1 and %2.") is shown, the field selected for correction,
// and false returned.
bool ReadDialogInteger(QLineEdit* edit, int low, int high, UserPrompts& prompts, int& value);

// A number field sized for a few digits.
QLineEdit* NewIntegerField(int value, const char* objectName, QWidget* parent);

} // namespace marlinde
