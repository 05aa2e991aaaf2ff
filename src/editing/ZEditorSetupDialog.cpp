/*
 * Shows three text fields filled from the profile's "Options" section and hands their contents to
 * the application when OK is pressed. The button box is connected to accept and reject, so the
 * overridden accept decides whether the dialog may close. It passes the three texts to
 * ConfirmEditorSetup in one call: zero closes the dialog, and any other result becomes a message
 * with the focus put on a field. Cancel goes straight to QDialog's reject without that call.
 */
#include "editing/ZEditorSetupDialog.h"

#include "app/UserPrompts.h"
#include "session/ZApp.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlinde {

namespace {

// The label and the edit are created without a parent; adding them to a layout installed on the
// dialog makes the dialog their owner. The buddy link lets the label's & letter move the focus to
// the edit.
QLineEdit* AddField(QVBoxLayout* layout, int id, const char* label, const std::string& text) {
    auto* edit = new QLineEdit(QString::fromStdString(text));
    edit->setObjectName(QStringLiteral("ctl%1").arg(id));
    auto* caption = new QLabel(QString::fromUtf8(label));
    caption->setBuddy(edit);
    layout->addWidget(caption);
    layout->addWidget(edit);
    return edit;
}

} // namespace

ZEditorSetupDialog::ZEditorSetupDialog(ZApp& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("dlg124"));
    setWindowTitle(QStringLiteral("Setup Editors for Marlinde"));
    auto* layout = new QVBoxLayout(this);
    // Filled from the profile as written, not from what was resolved.
    primary_ =
        AddField(layout, 1112, "&Primary editor", app.GetProfileString("Options", "Editor1"));
    secondary_ = AddField(layout, 1114, "&Secondary editor",
                          app.GetProfileString("Options", "Editor2", "txtfile"));
    exclude_ = AddField(layout, 1006, "&Wildcard list of files to exclude from primary editor",
                        app.GetProfileString("Options", "ExcludeFiles"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ZEditorSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ZEditorSetupDialog::reject);
    const int width = fontMetrics().averageCharWidth() * 60;
    setMinimumWidth(width);
}

void ZEditorSetupDialog::accept() {
    const int error =
        app_.ConfirmEditorSetup(primary_->text().toStdString(), secondary_->text().toStdString(),
                                exclude_->text().toStdString());
    if (error != 0) {
        const MessageId refusal = MessageOf(error);
        app_.prompts().Ask(refusal, PromptButtons::Ok, PromptIcon::Exclamation);
        const bool primary = refusal == MessageId::PrimaryEditorInvalid ||
                             refusal == MessageId::PrimaryEditorNoEntry ||
                             refusal == MessageId::PrimaryEditorNoCommand;
        // A refusal that is neither about the exclusion list nor one of the three primary ones
        // lands on the secondary field.
        QLineEdit* field = refusal == MessageId::EditorExclusionInvalid
                               ? exclude_
                               : (primary ? primary_ : secondary_);
        field->setFocus();
        field->selectAll();
        // Returning before QDialog::accept keeps the dialog open with the typed texts intact.
        return;
    }
    QDialog::accept();
}

} // namespace marlinde
