#pragma once

#include "app/ExtensionAttributes.h"

#include <QDialog>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace marlinde {

class UserPrompts;

// A file's own printing style (dialog 119), titled with the file's name in
// upper case: lines per page, line width, display name, tab setting, the
// comment, highlighting and word-wrap switches and the format. It works on a
// copy of the file's record; OK refuses numbers out of range and an empty
// display name, and leaves the dialog open.
class ZStyleDialog : public QDialog {
    Q_OBJECT
public:
    // Opens the options dialog of the copy's kind (its formatKind set) on
    // the copy.
    using OptionsDialog = std::function<void(ExtensionAttributes& copy, QWidget* parent)>;
    // The language options dialog of the copy's kind, as the editing window
    // opens it.
    static void LanguageOptions(ExtensionAttributes& copy, QWidget* parent);

    ZStyleDialog(const ExtensionAttributes& record, const QString& fileName, UserPrompts& prompts,
                 OptionsDialog options = {}, QWidget* parent = nullptr);

    // The copy, with the dialog's values once OK has accepted them.
    const ExtensionAttributes& record() const { return copy_; }

    void accept() override;

    // Runs the dialog over `record`; true when OK left a copy whose bytes
    // differ, which is then in `record`.
    static bool Edit(ExtensionAttributes& record, const QString& fileName, UserPrompts& prompts,
                     OptionsDialog options = {}, QWidget* parent = nullptr);

private:
    // The formatKind the selected format button gives; the record's own when
    // none is selected (a kind no button stands for).
    int SelectedFormat() const;
    void UpdateOptions();
    void OpenOptions();

    ExtensionAttributes copy_;
    UserPrompts& prompts_;
    OptionsDialog options_;
    QLineEdit* linesPerPage_ = nullptr;
    QLineEdit* lineWidth_ = nullptr;
    QLineEdit* displayName_ = nullptr;
    QString shownName_;
    QLineEdit* tab_ = nullptr;
    QCheckBox* italics_ = nullptr;
    QCheckBox* roman_ = nullptr;
    QCheckBox* highlight_ = nullptr;
    QCheckBox* wordWrap_ = nullptr;
    QButtonGroup* format_ = nullptr;
    QPushButton* optionsButton_ = nullptr;
};

} // namespace marlinde
