#pragma once

#include "print/PrintProgress.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace marlinde {

// The "Printing" dialog: the file and the page being printed, and Cancel.
// It does not wait for the user; while it is shown the other windows take no
// input. Cancel only sets the flag that the print engine reads.
class ZPrintProgress : public QDialog, public PrintProgress {
public:
    explicit ZPrintProgress(QWidget* mainWindow = nullptr);

    void Open() override;
    void Show(std::string_view fileLine, std::string_view pageLine) override;
    void Close() override;
    bool Cancelled() const override { return cancelled_; }
    bool DispatchWaitingEvent() override;
    bool Quitting() const override { return quitting_; }

protected:
    // Escape and the window's close button cancel, as the button does.
    void reject() override;

private:
    QLabel* fileLine_;
    QLabel* pageLine_;
    QPushButton* cancel_;
    bool cancelled_ = false;
    bool quitting_ = false;
};

} // namespace marlinde
