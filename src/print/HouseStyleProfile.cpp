#include "print/HouseStyle.h"

#include "app/Profile.h"
#include "app/UserPrompts.h"
#include "app/ZApp.h"
#include "print/HouseFonts.h"
#include "print/PrinterSource.h"

namespace marlinde {

void ConfirmHouseStyle(const HouseStyleChoice& choice, HouseStyleSettings& settings,
                       HouseFonts& fonts, Profile& profile) {
    settings.highlighting = choice.highlight ? 1 : 0;
    settings.lineWidth = choice.lineWidth;
    settings.commenting = choice.italics ? 1 : 0;
    settings.linesPerPage = choice.linesPerPage;
    fonts.SetPrinting(choice.fonts);

    SaveFont(profile, "Header", choice.fonts.header);
    SaveFont(profile, "Text", choice.fonts.text);
    SaveFont(profile, "Bold", choice.fonts.bold);
    SaveFont(profile, "Comment", choice.fonts.comment);
    SaveFont(profile, "Footer", choice.fonts.footer);
    profile.WriteInt("Options", "Highlighting", settings.highlighting);
    profile.WriteInt("Options", "Commenting", settings.commenting);
    profile.WriteInt("Options", "LineWidth", settings.lineWidth);
    profile.WriteInt("Options", "LinesPerPage", settings.linesPerPage);
}

int PageSetupCommand(ZApp& app, PrinterSource& printer, const HouseStyleDialog& dialog) {
    std::unique_ptr<PrintDevice> device;
    if (const int error = printer.PrinterDeviceContext(device); error != 0 || !device) {
        const int id = error != 0 ? error : 1129;
        app.prompts().Notify(id);
        return id;
    }
    HouseStyleChoice choice = HouseStyleChoiceFrom(app.houseStyle(), app.printingFonts());
    if (dialog && dialog(choice, *device))
        app.ConfirmHouseStyle(choice);
    return 0;
}

} // namespace marlinde
