#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace marlinde {

class UserPrompts;

// "Directory Tab Setting": the tab spacing of the current directory (2 to
// 16) and whether it becomes the default for every directory.
class ZTabSettingDialog : public QDialog {
    Q_OBJECT
public:
    ZTabSettingDialog(int tab, UserPrompts& prompts, QWidget* parent = nullptr);

    int tab() const { return tab_; }
    bool makeDefault() const;

    void accept() override;

private:
    UserPrompts& prompts_;
    QLineEdit* edit_;
    QCheckBox* makeDefault_;
    int tab_;
};

} // namespace marlinde
