/*
 * Lists the application's standard extensions beside their display names and lets the user change
 * a name. The constructor cuts the packed extension string into rows, NameOf looks each name up in
 * the profile, and Update runs the attribute query for the current row and then reads that name
 * again. The profile is the shared state: the record filled by the query is local to Update and is
 * dropped afterwards.
 */
#include "dialogs/ZExtensionAttributesDialog.h"

#include "app/ExtensionAttributes.h"
#include "app/Profile.h"
#include "session/ZApp.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace marlinde {

ZExtensionAttributesDialog::ZExtensionAttributesDialog(ZApp& app, QWidget* parent)
    : QDialog(parent), app_(app), list_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("dlg137"));
    setWindowTitle(QStringLiteral("Extension Attributes"));
    auto* layout = new QVBoxLayout(this);
    list_->setObjectName(QStringLiteral("ctl1138"));
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    const std::string& standard = app.standardList();
    // Each entry takes four characters, of which the first three are the extension, padded with
    // spaces. "C   " gives "C  " and then "C"; with no space in the three, find returns npos and
    // all three stay. A tail shorter than four characters is ignored.
    for (std::size_t i = 0; i + 4 <= standard.size(); i += 4) {
        std::string ext = standard.substr(i, 3);
        ext = ext.substr(0, ext.find(' '));
        const QString extension = QString::fromStdString(ext);
        list_->addTopLevelItem(new QTreeWidgetItem({extension, NameOf(extension)}));
    }
    // Sorting is switched on after the rows are in, so they are ordered once instead of at each
    // insertion.
    list_->setSortingEnabled(true);
    list_->sortByColumn(0, Qt::AscendingOrder);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    if (list_->topLevelItemCount() > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* update =
        buttons->addButton(QStringLiteral("&Update..."), QDialogButtonBox::ActionRole);
    update->setObjectName(QStringLiteral("ctl1136"));
    QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("ctl1"));
    close->setDefault(true);
    connect(update, &QPushButton::clicked, this, [this] { Update(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Update(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

QString ZExtensionAttributesDialog::NameOf(const QString& extension) const {
    const std::string name =
        app_.profile().GetString("Attributes", "Name." + extension.toStdString());
    return name.empty() ? QStringLiteral("UNNAMED") : QString::fromStdString(name);
}

void ZExtensionAttributesDialog::Update() {
    QTreeWidgetItem* row = list_->currentItem();
    if (!row)
        return;
    const QString extension = row->text(0);
    // An extension query: a pseudo file of eight question marks with the
    // extension, which asks with the category fixed.
    ExtensionAttributes record;
    record.InitForFile(app_, "????????." + extension.toStdString());
    // Column 0 is the sort key, so new text in column 1 does not move the row.
    row->setText(1, NameOf(extension));
    list_->setCurrentItem(row);
}

} // namespace marlinde
