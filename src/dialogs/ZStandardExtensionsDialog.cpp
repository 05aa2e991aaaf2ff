/*
 * Edits the standard extension list as seven text fields. The constructor splits the application's
 * list into the fields, and accept() joins them again, checks them and stores the result through
 * ZApp. A field's index means the same category in the labels, the control ids and StandardFields,
 * so these orders must stay in step. Nothing reaches the application until every field has passed.
 */
#include "dialogs/ZStandardExtensionsDialog.h"

#include "app/StandardExtensionFields.h"
#include "app/UserPrompts.h"
#include "dialogs/OkCancelButtons.h"
#include "session/ZApp.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlinde {

namespace {

// Indexed together with kFieldIds: entry 2, "&C++ and C", labels the field named ctl1008.
constexpr const char* kLabels[7] = {"&Assembler ", "&Basic",  "&C++ and C", "&Data",
                                    "&Fortran ",   "&Pascal", "&Text"};

} // namespace

ZStandardExtensionsDialog::ZStandardExtensionsDialog(ZApp& app, QWidget* parent)
    : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("dlg105"));
    setWindowTitle(QStringLiteral("Standard Extensions"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const StandardFields fields = FieldsFromStandardList(app.standardList());
    for (int i = 0; i < 7; ++i) {
        auto* edit = new QLineEdit(QString::fromStdString(fields[i]), this);
        edit->setObjectName(QStringLiteral("ctl%1").arg(kFieldIds[i]));
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 32);
        auto* label = new QLabel(QString::fromLatin1(kLabels[i]), this);
        label->setBuddy(edit);
        form->addRow(label, edit);
        fields_[i] = edit;
    }
    layout->addLayout(form);
    auto* buttons = MakeOkCancel(this);
    layout->addWidget(buttons);
}

void ZStandardExtensionsDialog::accept() {
    StandardFields fields;
    for (int i = 0; i < 7; ++i)
        fields[i] = fields_[i]->text().toStdString();
    const StandardFieldsResult r = StandardListFromFields(fields);
    if (r.message != 0) {
        app_.prompts().Notify(MessageOf(r.message));
        QLineEdit* field = fields_[r.field];
        field->setFocus();
        // The error position counts UTF-8 bytes, the cursor UTF-16 units, so the text before the
        // error is converted and measured: in "éb?" byte 3 is cursor position 2.
        field->setCursorPosition(
            QString::fromStdString(fields[r.field].substr(0, r.position)).size());
        return;
    }
    app_.SetStandardList(r.list);
    QDialog::accept();
}

} // namespace marlinde
