/*
 * Shows the language options of one extension record as check boxes and writes them back on OK.
 * The record's format kind, read once in the constructor, picks the title, the object name and a
 * table of option bits; the constructor makes a box for each table row, and accept walks the same
 * table to turn the boxes back into a byte. Only kind 6 also has the two code fields.
 */
#include "dialogs/ZLanguageOptionsDialog.h"

#include "app/ExtensionAttributes.h"
#include "dialogs/OkCancelButtons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlinde {

namespace {

// One check box: the number in its object name, its label, and the flag it stands for in the
// language options byte.
struct Bit {
    int id;
    const char* label;
    std::uint8_t bit;
};

// Row order matters in these tables: accept pairs the box at position i with row i, so both passes
// must use the same table.
constexpr Bit kCppBits[] = {
    {1118, "C rather than C++ markers", ExtensionAttributes::kCMarkers},
    {1119, "// starting in column 1 counts as block comment",
     ExtensionAttributes::kExtraBlockComments},
    // Options the later scanners added, with ids after the template's own.
    {1120, "# starting a line is a comment (GNU assembler)", ExtensionAttributes::kHashComments},
};
constexpr Bit kFortranBits[] = {
    {1118, "A \" introduces comments in freeform mode", ExtensionAttributes::kQuoteComments},
    {1119, "Free form source (Fortran 90 and later)", ExtensionAttributes::kFreeForm},
};
constexpr Bit kTextBits[] = {
    {1118, "Do not  recognise comments", ExtensionAttributes::kSuppressComments},
    {1119, "Recognise only block comments", ExtensionAttributes::kOnlyBlockComments},
    {1122, "Remove comment codes starting in column 1", ExtensionAttributes::kRemoveCommentCode},
    {1123, "Remove bold codes starting in column 1", ExtensionAttributes::kRemoveBoldCode},
    {1124, "Print initial blank lines at the top of the page", ExtensionAttributes::kInitialBlanks},
    {1125, "Suppress the printing of the header and footer", ExtensionAttributes::kNoHeader},
};

const char* TitleFor(int kind) {
    switch (kind) {
    case 0:
        return "Assembler Options";
    case 1:
        return "Basic Options";
    case 2:
        return "C & C++ Options";
    case 4:
        return "FORTRAN Options";
    case 5:
        return "Pascal Options";
    default:
        return "Text File Options";
    }
}

// Made without a parent; the dialog takes ownership once the form layout holding it is added to
// the dialog's layout.
QLineEdit* CodeEdit(int id, const std::string& text) {
    auto* edit = new QLineEdit(QString::fromStdString(text));
    edit->setObjectName(QStringLiteral("ctl%1").arg(id));
    edit->setMaxLength(4);
    return edit;
}

} // namespace

// Kinds without a template, 3 among them, give 0.
int ZLanguageOptionsDialog::TemplateFor(int formatKind) {
    switch (formatKind) {
    case 0:
        return 168;
    case 1:
        return 125;
    case 2:
        return 126;
    case 4:
        return 128;
    case 5:
        return 129;
    case 6:
        return 130;
    default:
        return 0;
    }
}

// The record is held by reference and must outlive the dialog, since accept writes into it.
ZLanguageOptionsDialog::ZLanguageOptionsDialog(ExtensionAttributes& record, QWidget* parent)
    : QDialog(parent), record_(record), kind_(record.formatKind()) {
    setObjectName(QStringLiteral("dlg%1").arg(TemplateFor(kind_)));
    setWindowTitle(QString::fromLatin1(TitleFor(kind_)));
    auto* layout = new QVBoxLayout(this);
    // For other kinds comment_ and bold_ stay null, so accept tests the kind before using them.
    if (kind_ == 6) {
        auto* codes = new QFormLayout;
        comment_ = CodeEdit(1120, record.commentCode());
        bold_ = CodeEdit(1121, record.boldCode());
        codes->addRow(QStringLiteral("Comment Code"), comment_);
        codes->addRow(QStringLiteral("Bold code"), bold_);
        layout->addLayout(codes);
    }
    pickup_ = AddCheck(1117, "Smart function pickup", record.functionPickup());
    // Generic because the tables are arrays of different lengths; boxes are appended in table
    // order.
    auto addBits = [&](const auto& bits) {
        for (const Bit& b : bits)
            bits_.append(AddCheck(b.id, b.label, record.languageOption(b.bit)));
    };
    if (kind_ == 2)
        addBits(kCppBits);
    else if (kind_ == 4)
        addBits(kFortranBits);
    else if (kind_ == 6)
        addBits(kTextBits);
    auto* buttons = MakeOkCancel(this);
    layout->addWidget(buttons);
}

// Needs the dialog's layout to be installed already and to be a QVBoxLayout, as the cast is
// unchecked. Boxes appear in the order of the calls.
QCheckBox* ZLanguageOptionsDialog::AddCheck(int id, const char* label, bool checked) {
    auto* box = new QCheckBox(QString::fromLatin1(label), this);
    box->setObjectName(QStringLiteral("ctl%1").arg(id));
    box->setChecked(checked);
    static_cast<QVBoxLayout*>(layout())->addWidget(box);
    return box;
}

void ZLanguageOptionsDialog::accept() {
    record_.setFunctionPickup(pickup_->isChecked());
    // Stays null for kinds 0, 1 and 5, whose options byte is then left untouched.
    const Bit* bits = nullptr;
    if (kind_ == 2)
        bits = kCppBits;
    else if (kind_ == 4)
        bits = kFortranBits;
    else if (kind_ == 6)
        bits = kTextBits;
    if (bits) {
        // Built up from zero, so a flag without a box in the table ends up cleared. For kind 4
        // with only the second box checked, the byte is kFreeForm alone.
        std::uint8_t byte = 0;
        for (int i = 0; i < bits_.size(); ++i)
            if (bits_[i]->isChecked())
                byte |= bits[i].bit;
        record_.setLanguageOptions(byte);
    }
    if (kind_ == 6) {
        // Stored as typed; a record loaded from the profile later has them
        // in upper case.
        record_.setCommentCode(comment_->text().toStdString());
        record_.setBoldCode(bold_->text().toStdString());
    }
    QDialog::accept();
}

} // namespace marlinde
