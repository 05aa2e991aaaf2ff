#pragma once

#include <QDialog>

namespace marlinde {

// The overview's property window: its title names the file or directory,
// a read-only text says its state, and its status icon is shown beside it.
class ZPropertyDialog : public QDialog {
    Q_OBJECT
public:
    ZPropertyDialog(const QString& title, const QString& text, int icon, QWidget* parent = nullptr);
};

} // namespace marlinde
