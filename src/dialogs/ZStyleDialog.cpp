/*
 * Edits one file's printing style on a private copy of its record. The constructor fills the
 * controls from the copy, the Options button lets a callback change the same copy, and accept()
 * checks the fields before writing them into it. Edit() wraps the whole run and copies the result
 * back only after OK and only when something differs. Cancel therefore drops the option changes
 * together with the rest.
 */
#include "dialogs/ZStyleDialog.h"

#include "app/UserPrompts.h"
#include "dialogs/DialogIntegers.h"
#include "dialogs/ZLanguageOptionsDialog.h"
#include "print/HouseStyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace marlinde {

namespace {

constexpr MessageId kNoDisplayName = MessageId::NoDisplayName;
// Counts UTF-16 units in the field, not stored bytes: sixteen "é" become 32 bytes of UTF-8.
constexpr int kMaxDisplayName = 16;
constexpr int kMinTab = 2;
constexpr int kMaxTab = 16;

// Format buttons: their ids are the formatKind they give, Native's the
// file's category.
constexpr int kNative = 2001;
// This and the next two values serve both as button id and as formatKind, which lets
// SelectedFormat() return the checked id directly.
constexpr int kListing = 9;
constexpr int kDump = 10;
constexpr int kPrecis = 11;

QCheckBox* Check(const QString& text, const char* name, bool on, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

} // namespace

ZStyleDialog::ZStyleDialog(const ExtensionAttributes& record, const QString& fileName,
                           UserPrompts& prompts, OptionsDialog options, QWidget* parent)
    : QDialog(parent), copy_(record), prompts_(prompts), options_(std::move(options)) {
    setObjectName("dlg119");
    setWindowTitle(fileName.toUpper());

    linesPerPage_ = NewIntegerField(copy_.linesPerPage(), "ctl1063", this);
    lineWidth_ = NewIntegerField(copy_.lineWidth(), "ctl1062", this);
    // Kept so that accept() can tell an edited name from an untouched one.
    shownName_ = QString::fromStdString(copy_.displayName());
    displayName_ = new QLineEdit(shownName_, this);
    displayName_->setObjectName("ctl1171");
    displayName_->setMaxLength(kMaxDisplayName);
    tab_ = NewIntegerField(copy_.tabSetting(), "ctl1065", this);
    auto* fields = new QFormLayout;
    fields->addRow("Lines per pa&ge", linesPerPage_);
    fields->addRow("Line &width", lineWidth_);
    fields->addRow("Display n&ame", displayName_);
    fields->addRow("&Tab setting", tab_);

    // One number feeds two boxes: 0 ticks neither, 1 italics only, 2 italics and Roman block
    // comments. accept() folds them back the same way.
    const int style = copy_.commentStyle();
    italics_ = Check("&Italics for comments", "ctl1059", style == 1 || style == 2, this);
    roman_ = Check("Leave block comments &Roman", "ctl1064", style == 2, this);
    highlight_ = Check("&Highlight  functions, etc ", "ctl1061", copy_.highlightFunctions(), this);
    wordWrap_ = Check("Use &word wrap rather than insetting on long lines", "ctl1066",
                      copy_.wordWrap(), this);

    auto* formatBox = new QGroupBox("Format", this);
    auto* formatLayout = new QVBoxLayout(formatBox);
    format_ = new QButtonGroup(this);
    const struct {
        const char* text;
        const char* name;
        int id;
    } kFormats[] = {{"&Native", "ctl2001", kNative},
                    {"&Listing", "ctl2002", kListing},
                    {"&Dump", "ctl2003", kDump},
                    {"&Precis", "ctl2004", kPrecis}};
    const int kind = copy_.formatKind();
    for (const auto& f : kFormats) {
        auto* button = new QRadioButton(f.text, formatBox);
        button->setObjectName(f.name);
        format_->addButton(button, f.id);
        formatLayout->addWidget(button);
        // Kinds below 8 are language categories and all tick Native. A kind such as 8 matches no
        // button, so none is ticked and SelectedFormat() falls back to the record's kind.
        button->setChecked(f.id == kNative ? kind < 8 : kind == f.id);
    }
    // idClicked comes from user clicks only, not from setChecked(), so the constructor has to call
    // UpdateOptions() itself once the button exists.
    connect(format_, &QButtonGroup::idClicked, this, [this] { UpdateOptions(); });

    optionsButton_ = new QPushButton("&Options...", this);
    optionsButton_->setObjectName("ctl1128");
    // Push buttons in a dialog are auto-default; switching that off keeps Options from becoming
    // the button that Enter presses.
    optionsButton_->setAutoDefault(false);
    connect(optionsButton_, &QPushButton::clicked, this, &ZStyleDialog::OpenOptions);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("ctl2");
    // The action role emits neither accepted nor rejected, so pressing Options leaves this dialog
    // open.
    buttons->addButton(optionsButton_, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(italics_);
    left->addWidget(roman_);
    left->addWidget(highlight_);
    left->addWidget(wordWrap_);
    left->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(formatBox, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);

    UpdateOptions();
    linesPerPage_->selectAll();
    linesPerPage_->setFocus();
}

// Has the signature of OptionsDialog, so it can be passed as the `options` callback. The dialog's
// result code is not used: any change reaches the caller through `copy`.
void ZStyleDialog::LanguageOptions(ExtensionAttributes& copy, QWidget* parent) {
    ZLanguageOptionsDialog dialog(copy, parent);
    dialog.exec();
}

// Native has no kind of its own, so it yields the record's category. With no button checked the id
// is -1 and the default branch keeps the present kind, which lets an unlisted kind survive OK.
int ZStyleDialog::SelectedFormat() const {
    switch (format_->checkedId()) {
    case kNative:
        return copy_.category();
    case kListing:
    case kDump:
    case kPrecis:
        return format_->checkedId();
    default:
        return copy_.formatKind();
    }
}

// Asks a blank record carrying just the selected kind whether it has options, so that clicking
// through the formats does not alter copy_. Without a callback the button stays disabled for every
// format.
void ZStyleDialog::UpdateOptions() {
    ExtensionAttributes blank;
    blank.setFormatKind(SelectedFormat());
    optionsButton_->setEnabled(blank.HasOptions() && options_ != nullptr);
}

// The kind must be set first because the callback picks its dialog by it. Options changed here
// stay in copy_ even if another format is selected afterwards.
void ZStyleDialog::OpenOptions() {
    copy_.setFormatKind(SelectedFormat());
    if (options_)
        options_(copy_, this);
}

// Reads the numbers into locals and checks the name before the first setter runs, so a refused OK
// leaves copy_ as it was.
void ZStyleDialog::accept() {
    int linesPerPage = 0;
    int lineWidth = 0;
    int tab = 0;
    // The || chain stops at the first number refused, so the user gets one message at a time, in
    // the order lines per page, line width, tab.
    if (!ReadDialogInteger(linesPerPage_, kMinLinesPerPage, kMaxLinesPerPage, prompts_,
                           linesPerPage) ||
        !ReadDialogInteger(lineWidth_, kMinLineWidth, kMaxLineWidth, prompts_, lineWidth) ||
        !ReadDialogInteger(tab_, kMinTab, kMaxTab, prompts_, tab))
        return;
    const QString name = displayName_->text();
    if (name.isEmpty()) {
        prompts_.Notify(kNoDisplayName);
        displayName_->setFocus();
        return;
    }
    // A name left as shown keeps its bytes (a Latin-1 name read from a
    // telltale record shows with replacement characters).
    if (name != shownName_)
        copy_.setDisplayName(name.left(kMaxDisplayName).toStdString());
    copy_.setFormatKind(SelectedFormat());
    // The Roman box counts only while italics is ticked: with italics off and Roman on the style
    // is 0; with both on it is 2.
    copy_.setCommentStyle(!italics_->isChecked() ? 0 : roman_->isChecked() ? 2 : 1);
    copy_.setHighlightFunctions(highlight_->isChecked());
    copy_.setLineWidth(lineWidth);
    copy_.setLinesPerPage(linesPerPage);
    copy_.setTabSetting(tab);
    copy_.setWordWrap(wordWrap_->isChecked());
    QDialog::accept();
}

bool ZStyleDialog::Edit(ExtensionAttributes& record, const QString& fileName, UserPrompts& prompts,
                        OptionsDialog options, QWidget* parent) {
    ZStyleDialog dialog(record, fileName, prompts, std::move(options), parent);
    // OK without any change also returns false, so callers can take true as "the record changed"
    // and act on it. `record` is untouched on both false paths.
    if (dialog.exec() != QDialog::Accepted || dialog.record() == record)
        return false;
    record = dialog.record();
    return true;
}

} // namespace marlinde
