/*
 * Asks for a directory's tab spacing and whether it should be the system-wide default. The dialog
 * stores neither: accept() checks the number and keeps it in tab_, and the caller reads tab() and
 * makeDefault() after the dialog has closed with OK.
 */
#include "dialogs/ZTabSettingDialog.h"

#include "app/UserPrompts.h"
#include "dialogs/OkCancelButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlinde {

namespace {
constexpr MessageId kRangeMessage = MessageId::IntegerOutOfRange;
constexpr int kMinTab = 2;
constexpr int kMaxTab = 16;
} // namespace

// tab_ starts as the given spacing and changes only on a valid OK, so tab() still gives the old
// value after Cancel.
ZTabSettingDialog::ZTabSettingDialog(int tab, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts), tab_(tab) {
    setObjectName("dlg103");
    setWindowTitle("Directory Tab Setting");
    auto* label = new QLabel("&Tab setting", this);
    edit_ = new QLineEdit(QString::number(tab), this);
    edit_->setObjectName("ctl1002");
    edit_->setMaxLength(6);
    label->setBuddy(edit_);
    makeDefault_ = new QCheckBox("&Make this spacing the system wide default", this);
    makeDefault_->setObjectName("ctl1003");
    auto* buttons = MakeOkCancel(this);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit_);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(makeDefault_);
    layout->addWidget(buttons);
    edit_->selectAll();
    edit_->setFocus();
}

// Reads the box as it stands, even after Cancel, so the dialog's result has to be checked first.
bool ZTabSettingDialog::makeDefault() const {
    return makeDefault_->isChecked();
}

void ZTabSettingDialog::accept() {
    bool ok = false;
    // `ok` turns false for empty text, for anything but a whole number and on overflow; blanks
    // around the number are dropped, so " 8 " gives 8.
    const int value = edit_->text().trimmed().toInt(&ok);
    // Both limits are allowed: 2 and 16 pass, 1 and 17 are refused.
    if (!ok || value < kMinTab || value > kMaxTab) {
        prompts_.Ask(kRangeMessage, PromptButtons::Ok, PromptIcon::Exclamation,
                     std::to_string(kMinTab), std::to_string(kMaxTab));
        edit_->selectAll();
        edit_->setFocus();
        return;
    }
    tab_ = value;
    QDialog::accept();
}

} // namespace marlinde
