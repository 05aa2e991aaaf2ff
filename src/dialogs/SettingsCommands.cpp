/*
 * Turns a command id into a modal dialog that lives only for the length of the call, and tells the
 * caller whether the id was one of its own. The same enabling rule serves callers who ask
 * beforehand and the dispatcher itself.
 */
#include "dialogs/SettingsCommands.h"

#include "app/CommandIds.h"
#include "dialogs/ZCategoryDialog.h"
#include "dialogs/ZColorsDialog.h"
#include "dialogs/ZExtensionAttributesDialog.h"
#include "dialogs/ZStandardExtensionsDialog.h"
#include "dialogs/ZWildcardsDialog.h"
#include "session/ZApp.h"
#include "shell/QtPrompts.h"

namespace marlinde {

bool RunSettingsCommand(int commandId, ZApp& app, QWidget* parent, bool& listChanged) {
    // Cleared first, so unknown ids and the commands that never set it report no change.
    listChanged = false;
    switch (commandId) {
    case command::kSpecificWildcards: {
        ZWildcardsDialog dialog(app, parent);
        listChanged = dialog.exec() == QDialog::Accepted;
        return true;
    }
    case command::kStandardExtensions: {
        ZStandardExtensionsDialog dialog(app, parent);
        listChanged = dialog.exec() == QDialog::Accepted;
        return true;
    }
    case command::kExtensionAttributes: {
        // A disabled command still counts as handled: it returns true and opens nothing.
        if (!SettingsCommandEnabled(commandId, app))
            return true;
        ZExtensionAttributesDialog dialog(app, parent);
        dialog.exec();
        return true;
    }
    case command::kColors: {
        if (!SettingsCommandEnabled(commandId, app))
            return true;
        ZColorsDialog dialog(app, parent);
        dialog.exec();
        return true;
    }
    default:
        return false;
    }
}

bool SettingsCommandEnabled(int commandId, const ZApp& app) {
    switch (commandId) {
    case command::kExtensionAttributes:
        return !app.standardList().empty();
    case command::kColors:
        return app.monochrome() == 0;
    // Ids without a condition of their own are enabled, even those RunSettingsCommand does not
    // know.
    default:
        return true;
    }
}

void InstallCategoryDialog(QtPrompts& prompts, QWidget* parent) {
    // The callback keeps a reference and a bare pointer, so `prompts` and `parent` must live as
    // long as it can be called.
    prompts.SetCategoryDialog([&prompts, parent](CategoryRequest& request) {
        return ZCategoryDialog::Ask(request, prompts, parent);
    });
}

} // namespace marlinde
