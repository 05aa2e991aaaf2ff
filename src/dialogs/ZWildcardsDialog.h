#pragma once

#include <QDialog>

class QComboBox;

namespace marlinde {

class ZApp;

// "Specify List": the specific wildcard list with its history. OK checks each
// pattern (InvalidWildcard at the first bad character), stores the list lower case with
// single blanks and puts it at the front of the history.
class ZWildcardsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZWildcardsDialog(ZApp& app, QWidget* parent = nullptr);
    void accept() override;

private:
    ZApp& app_;
    QComboBox* list_;
};

} // namespace marlinde
