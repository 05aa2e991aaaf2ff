/*
 * Builds a modal-style box from an icon and version row above an OK button, with sizes taken from
 * the dialog's font and the version text from VersionLine.
 */
#include "shell/ZAboutDialog.h"

#include "app/Version.h"
#include "resources/IconStrip.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlinde {

ZAboutDialog::ZAboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg120"));
    setWindowTitle(QStringLiteral("About Marlinde"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ctl1000"));
    // Twice the font's line height, so the icon grows with the text: a 16 pixel line gives a 32
    // pixel icon.
    const int side = fontMetrics().height() * 2;
    icon->setPixmap(ResourceIcon(QStringLiteral("marlinde")).pixmap(QSize(side, side)));
    auto* version = new QLabel(VersionLine(), this);
    version->setObjectName(QStringLiteral("ctl1001"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("ctl1"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    // The row has no parent of its own; addLayout below hands it to the column. Its stretch of 1
    // gives the version text the spare width.
    auto* row = new QHBoxLayout;
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addSpacing(fontMetrics().averageCharWidth() * 2);
    row->addWidget(version, 1, Qt::AlignVCenter);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
    setSizeGripEnabled(false);
}

QString ZAboutDialog::VersionLine() {
    return QStringLiteral("Marlinde Version %1").arg(QString::fromUtf8(Version()));
}

} // namespace marlinde
