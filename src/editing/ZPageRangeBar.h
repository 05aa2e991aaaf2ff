#pragma once

#include <QWidget>

namespace marlinde {

class ZSourceFile;

// The bar at the bottom of an editing window that chooses the pages to
// print: automatic (the changed pages) or a manual page range. Here it holds
// the mode the view switches; its controls come with the range editing.
class ZPageRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit ZPageRangeBar(QWidget* parent = nullptr);

    void SetFile(ZSourceFile* file) { file_ = file; }
    bool IsAuto() const { return automatic_; }
    // Manual: the pages chosen by hand are printed.
    void SwitchToManual();
    // An edit always ends a manual page range.
    void SwitchToAuto();
    void Refresh();
    // False (with its message shown) while the manual range is in error.
    bool ValidateRange() { return true; }
    bool InError() const { return false; }

private:
    ZSourceFile* file_ = nullptr;
    bool automatic_ = true;
};

} // namespace marlinde
