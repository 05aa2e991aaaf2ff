/*
 * Lets the user type a wildcard list or pick an earlier one. The constructor loads the history
 * from the profile and shows the current special list; accept() has AcceptWildcardList check and
 * normalise the text, then stores the result as the special list and in the history.
 */
#include "dialogs/ZWildcardsDialog.h"

#include "app/UserPrompts.h"
#include "app/WildcardList.h"
#include "dialogs/OkCancelButtons.h"
#include "session/ZApp.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlinde {

ZWildcardsDialog::ZWildcardsDialog(ZApp& app, QWidget* parent)
    : QDialog(parent), app_(app), list_(new QComboBox(this)) {
    setObjectName(QStringLiteral("dlg104"));
    setWindowTitle(QStringLiteral("Specify List"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Wildcard list"), this);
    list_->setObjectName(QStringLiteral("ctl1129"));
    list_->setEditable(true);
    // Keeps Enter from adding unchecked text to the drop-down; the history grows only through
    // accept().
    list_->setInsertPolicy(QComboBox::NoInsert);
    list_->setMinimumContentsLength(40);
    for (const std::string& entry : ReadWildcardHistory(app.profile()))
        list_->addItem(QString::fromStdString(entry));
    // Must follow the addItem calls: the first item added to an empty combo box becomes current
    // and would replace this text.
    list_->setEditText(QString::fromStdString(app.specialList()));
    label->setBuddy(list_);
    layout->addWidget(label);
    layout->addWidget(list_);
    auto* buttons = MakeOkCancel(this);
    layout->addWidget(buttons);
}

void ZWildcardsDialog::accept() {
    const std::string typed = list_->currentText().toStdString();
    const WildcardListResult r = AcceptWildcardList(typed);
    if (!r.ok) {
        app_.prompts().Notify(MessageId::InvalidWildcard);
        list_->setFocus();
        // errorAt counts UTF-8 bytes and the cursor UTF-16 units; in "é*?" offset 3 is cursor
        // position 2.
        list_->lineEdit()->setCursorPosition(
            QString::fromStdString(typed.substr(0, r.errorAt)).size());
        return;
    }
    // The normalised list is stored, not the typed text, so setting and history hold the same
    // form.
    app_.SetSpecialList(r.list);
    PushWildcardHistory(app_.profile(), r.list);
    QDialog::accept();
}

} // namespace marlinde
