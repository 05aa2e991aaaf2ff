#pragma once

#include <QDialog>

namespace marlinde {

// "About Marlinde": the application icon, the product and its version, OK.
class ZAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZAboutDialog(QWidget* parent = nullptr);

    // The line naming the product and its version.
    static QString VersionLine();
};

} // namespace marlinde
