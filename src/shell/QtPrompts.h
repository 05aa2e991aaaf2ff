#pragma once

#include "app/UserPrompts.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace marlinde {

// The prompt interface of the windows: every message box of the program is
// built here, as a QMessageBox over the main window with the message's text,
// the buttons and icon of the prompt's kind. The category dialog is the
// settings dialogs' to show; until one is installed, classification is
// cancelled.
class QtPrompts : public UserPrompts {
public:
    using CategoryDialog = std::function<bool(CategoryRequest&)>;

    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}

    PromptAnswer Ask(MessageId id, PromptButtons buttons, PromptIcon icon,
                     std::string_view arg1 = {}, std::string_view arg2 = {}) override;
    bool AskCategory(CategoryRequest& request) override;

    // The window the boxes belong to (the main frame once it exists).
    void SetParent(QWidget* parent) { parent_ = parent; }
    void SetCategoryDialog(CategoryDialog dialog) { categoryDialog_ = std::move(dialog); }

    // The title of every message box.
    static QString Title() { return QStringLiteral("Marlinde"); }

private:
    QPointer<QWidget> parent_; // cleared when the window goes
    CategoryDialog categoryDialog_;
};

} // namespace marlinde
