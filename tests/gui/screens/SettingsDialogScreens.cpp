/*
 * Saves pictures of the category, language options, wildcards, standard extensions, extension
 * attributes and colours dialogs. Each is built on the fixture's application or on a record, then
 * handed to Shoot(), which shows, sizes and grabs it. The colours dialog is taken twice, as opened
 * and after a click.
 */
#include "../FrameTestSupport.h"
#include "ScreensSupport.h"
#include "app/ExtensionAttributes.h"
#include "dialogs/ZCategoryDialog.h"
#include "dialogs/ZColorsDialog.h"
#include "dialogs/ZExtensionAttributesDialog.h"
#include "dialogs/ZLanguageOptionsDialog.h"
#include "dialogs/ZStandardExtensionsDialog.h"
#include "dialogs/ZWildcardsDialog.h"

#include <QAbstractButton>
#include <QListWidget>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

void Shoot(QWidget& dialog, const char* name) {
    dialog.show();
    dialog.adjustSize();
    EXPECT_TRUE(test::SaveScreen(dialog, name)) << name;
}

TEST(SettingsDialogScreens, EachDialogInItsDefaultState) {
    test::FrameFixture f;
    ExtensionAttributes record;
    record.setCategory(FileCategory::DontKnow);
    record.setFormatKind(7);
    // The request holds a pointer to the record, so the record has to outlive the dialog.
    CategoryRequest request{&record, "xyz", "MAIN.XYZ - What is it? ", false, &f.app->profile()};
    ZCategoryDialog category(request, f.prompts);
    Shoot(category, "dialog-category");

    for (int kind : {0, 2, 4, 6}) {
        ExtensionAttributes r;
        r.setCategory(kind);
        r.setFormatKind(kind);
        // Kind 6 loads the settings of txt; 0, 2 and 4 load those of x.
        r.LoadFromProfile(f.app->profile(), kind == 6 ? "txt" : "x");
        ZLanguageOptionsDialog options(r);
        const std::string name = "dialog-options-" + std::to_string(kind);
        Shoot(options, name.c_str());
    }
    f.app->SetSpecialList("*.c *.h");
    ZWildcardsDialog wildcards(*f.app);
    Shoot(wildcards, "dialog-wildcards");
    ZStandardExtensionsDialog standard(*f.app);
    Shoot(standard, "dialog-standard-extensions");
    ZExtensionAttributesDialog attributes(*f.app);
    Shoot(attributes, "dialog-extension-attributes");

    {
        // The block destroys the first dialog before the second is built and changed.
        ZColorsDialog plain(*f.app);
        Shoot(plain, "dialog-colors");
    }
    ZColorsDialog colours(*f.app);
    colours.findChild<QListWidget*>(QStringLiteral("ctl1138"))->setCurrentRow(3);
    colours.findChild<QAbstractButton*>(QStringLiteral("ctl1148"))->click();
    Shoot(colours, "dialog-colors-changed");
}

} // namespace
} // namespace marlinde
