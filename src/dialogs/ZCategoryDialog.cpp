/*
 * Shows a category request as radio buttons and a name field, and hands the answer back through
 * that same request. The button ids are the category numbers, so the checked button is the only
 * state of the choice; the Options button, the language options and the final check all read it
 * from there. The dialog keeps references to the request and the prompts, which must outlive it.
 */
#include "dialogs/ZCategoryDialog.h"

#include "app/CategoryChoice.h"
#include "app/ExtensionAttributes.h"
#include "app/UserPrompts.h"
#include "dialogs/OkCancelButtons.h"
#include "dialogs/ZLanguageOptionsDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace marlinde {

namespace {

constexpr const char* kLabels[8] = {"&Assembler", "&Basic",  "&C++, C", "&Data",
                                    "&Fortran",   "&Pascal", "&Text",   "Don't &know"};
constexpr int kDontKnow = 7;

// Gives a throwaway record the category and asks it, so the rule stays in ExtensionAttributes.
bool CategoryHasOptions(int category) {
    ExtensionAttributes probe;
    probe.setFormatKind(category);
    return probe.HasOptions();
}

} // namespace

ZCategoryDialog::ZCategoryDialog(CategoryRequest& request, UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), request_(request), prompts_(prompts), group_(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("dlg106"));
    setWindowTitle(QString::fromStdString(request.title));
    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QGroupBox(this);
    auto* grid = new QGridLayout(kinds);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kLabels[i]), kinds);
        b->setObjectName(QStringLiteral("ctl%1").arg(2001 + i));
        group_->addButton(b, i);
        // Fills column by column: button 5 lands in row 1, column 1.
        grid->addWidget(b, i % 4, i / 4);
    }
    layout->addWidget(kinds);
    auto* nameLabel = new QLabel(QStringLiteral("Display &name"), this);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("ctl1084"));
    name_->setMaxLength(16);
    nameLabel->setBuddy(name_);
    layout->addWidget(nameLabel);
    layout->addWidget(name_);
    options_ = new QPushButton(QStringLiteral("&Options..."), this);
    options_->setObjectName(QStringLiteral("ctl1127"));
    // Keeps Enter from pressing Options.
    options_->setAutoDefault(false);
    auto* buttons = MakeOkCancel(this);
    buttons->addButton(options_, QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    const ExtensionAttributes* record = request.record;
    const int kind = record ? record->formatKind() : kDontKnow;
    // Without a record, or with a kind outside 0 to 7 such as 9, "Don't know" is checked.
    if (QAbstractButton* b = group_->button(kind >= 0 && kind <= kDontKnow ? kind : kDontKnow))
        b->setChecked(true);
    if (record)
        name_->setText(QString::fromStdString(record->displayName()));
    // The category stays visible but cannot be changed; the name and Options remain usable.
    if (request.fixedCategory) {
        group_->button(kDontKnow)->hide();
        group_->button(kDontKnow)->setEnabled(false);
        for (QAbstractButton* b : group_->buttons())
            b->setEnabled(false);
    }
    // idClicked comes only from the user's clicks, not from setChecked, hence the direct call
    // after the connections.
    connect(group_, &QButtonGroup::idClicked, this, [this] { UpdateOptionsButton(); });
    connect(options_, &QPushButton::clicked, this, [this] { Options(); });
    UpdateOptionsButton();
    name_->setFocus();
}

bool ZCategoryDialog::Ask(CategoryRequest& request, UserPrompts& prompts, QWidget* parent) {
    ZCategoryDialog dialog(request, prompts, parent);
    return dialog.exec() == QDialog::Accepted;
}

int ZCategoryDialog::checkedCategory() const {
    const int id = group_->checkedId();
    // checkedId is -1 when no button is checked.
    return id < 0 ? kDontKnow : id;
}

void ZCategoryDialog::UpdateOptionsButton() {
    options_->setEnabled(CategoryHasOptions(checkedCategory()));
}

void ZCategoryDialog::Options() {
    // The options belong to the category checked now, which may differ from the one the record
    // came with, so PrepareLanguageOptions runs first and can keep the dialog from opening.
    if (!request_.record || !PrepareLanguageOptions(request_, checkedCategory()))
        return;
    ZLanguageOptionsDialog options(*request_.record, this);
    options.exec();
}

void ZCategoryDialog::accept() {
    const int category = checkedCategory();
    const std::string name = name_->text().toStdString();
    // A nonzero refusal keeps the dialog open with the cursor in the name field. Otherwise the
    // choice is applied before the base class closes the dialog, so it is in place when Ask
    // returns true.
    if (const int refusal = CategoryChoiceRefusal(category, name)) {
        prompts_.Notify(MessageOf(refusal));
        name_->setFocus();
        return;
    }
    ApplyCategoryChoice(request_, category, name);
    QDialog::accept();
}

} // namespace marlinde
