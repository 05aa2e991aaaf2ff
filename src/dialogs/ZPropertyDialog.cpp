/*
 * Builds a small window with a status icon beside a read-only text and an OK button that closes
 * it; all of the work is done in the constructor.
 */
#include "dialogs/ZPropertyDialog.h"

#include "overview/QtStatusIcons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlinde {

ZPropertyDialog::ZPropertyDialog(const QString& title, const QString& text, int icon,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName("dlg140");
    setWindowTitle(title);
    auto* iconButton = new QPushButton(this);
    iconButton->setObjectName("ctl1165");
    iconButton->setFlat(true);
    // The button serves only to show the picture: it has no click handler and stays out of the Tab
    // order.
    iconButton->setFocusPolicy(Qt::NoFocus);
    // Twice the line height, with 16 as the least line height: a font 20 pixels high gives 40, one
    // of 12 gives 32.
    const int side = std::max(16, fontMetrics().height()) * 2;
    iconButton->setIcon(QIcon(StripIcon(IconSet::Status, icon, side, devicePixelRatioF())));
    iconButton->setIconSize(QSize(side, side));
    // Keeps the icon's number readable from the widget, since the pixmap no longer tells which one
    // it is.
    iconButton->setProperty("statusIcon", icon);
    auto* textBox = new QPlainTextEdit(text, this);
    textBox->setObjectName("ctl1120");
    textBox->setReadOnly(true);
    textBox->setMinimumSize(fontMetrics().averageCharWidth() * 48, fontMetrics().height() * 5);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl1");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addWidget(iconButton, 0, Qt::AlignTop);
    row->addWidget(textBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

} // namespace marlinde
