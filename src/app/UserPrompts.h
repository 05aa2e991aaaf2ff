#pragma once

#include "app/MessageId.h"

#include <string>
#include <string_view>

namespace marlinde {

class ExtensionAttributes;
class Profile;

// The buttons a message box offers and the one the user chose.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class PromptIcon { None, Information, Question, Exclamation, Stop };
enum class PromptAnswer { Ok, Cancel, Yes, No, Retry };

// What the category dialog is asked with. The dialog works on `record`; on OK
// it has set category, formatKind and displayName (and saved the record to the
// profile under `extension`).
struct CategoryRequest {
    ExtensionAttributes* record = nullptr;
    std::string
        extension;     // the extension whose profile entries belong to the record ("???" for none)
    std::string title; // window title, e.g. "MAIN.XYZ - What is it? "
    bool fixedCategory = false; // extension query: category buttons disabled, no "Don't know"
    Profile* profile = nullptr; // where OK saves the record (and Options... reloads it)
};

// Everything the model asks the user goes through this interface: the GUI
// answers with real dialogs, tests and the command line with scripted or fixed
// answers. The model never opens a window itself.
class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // A message box showing message `id` with %1 and %2 replaced.
    virtual PromptAnswer Ask(MessageId id, PromptButtons buttons, PromptIcon icon,
                             std::string_view arg1 = {}, std::string_view arg2 = {}) = 0;

    // The category dialog; true for OK, false for Cancel.
    virtual bool AskCategory(CategoryRequest& request) = 0;

    // A plain notice (OK button, exclamation icon), the most common message box.
    PromptAnswer Notify(MessageId id, std::string_view arg1 = {}, std::string_view arg2 = {}) {
        return Ask(id, PromptButtons::Ok, PromptIcon::Exclamation, arg1, arg2);
    }
};

} // namespace marlinde
