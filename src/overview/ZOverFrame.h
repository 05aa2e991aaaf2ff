#pragma once

#include <QMdiSubWindow>

namespace marlinde {

class ZOverView;

// The overview's MDI child frame: its title is the current directory's
// path, and closing it closes the main window, which ends the program.
class ZOverFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit ZOverFrame(ZOverView* view, QWidget* parent = nullptr);

    ZOverView* view() const { return view_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ZOverView* view_;
};

} // namespace marlinde
