#pragma once

#include <QDialog>

class QLineEdit;

namespace marlinde {

class ZApp;

// "Setup Editors for Marlinde": the primary editor, the secondary editor and
// the files the primary editor does not get. OK writes them only when all
// three pass their checks; otherwise the message shows and the dialog stays.
class ZEditorSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZEditorSetupDialog(ZApp& app, QWidget* parent = nullptr);

    void accept() override;

private:
    ZApp& app_;
    QLineEdit* primary_;
    QLineEdit* secondary_;
    QLineEdit* exclude_;
};

} // namespace marlinde
