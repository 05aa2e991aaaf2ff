#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace marlinde {

class ExtensionAttributes;

// The language options of a record's category (formatKind 0, 1, 2, 4, 5 or 6):
// check boxes set from the record; OK writes them back (for C, Fortran and
// text the whole languageOptions byte, for the others Smart function pickup
// only), Cancel changes nothing.
class ZLanguageOptionsDialog : public QDialog {
    Q_OBJECT
public:
    ZLanguageOptionsDialog(ExtensionAttributes& record, QWidget* parent = nullptr);

    // The dialog's template id for a formatKind; 0 when the kind has none.
    static int TemplateFor(int formatKind);

    void accept() override;

private:
    QCheckBox* AddCheck(int id, const char* label, bool checked);

    ExtensionAttributes& record_;
    int kind_;
    QList<QCheckBox*> bits_; // in bit order, for the kinds whose byte is rebuilt
    QCheckBox* pickup_ = nullptr;
    QLineEdit* comment_ = nullptr;
    QLineEdit* bold_ = nullptr;
};

} // namespace marlinde
