/*
 * Applies a confirmed House Style choice, first to the settings and fonts in memory, then to the
 * profile. The choice is taken as given, so range and capacity checks belong before this call.
 */
#include "print/HouseStyle.h"

#include "app/Profile.h"
#include "print/HouseFonts.h"

namespace marlinde {

void ConfirmHouseStyle(const HouseStyleChoice& choice, HouseStyleSettings& settings,
                       HouseFonts& fonts, Profile& profile) {
    settings.highlighting = choice.highlight ? 1 : 0;
    settings.lineWidth = choice.lineWidth;
    settings.commenting = choice.italics ? 1 : 0;
    settings.linesPerPage = choice.linesPerPage;
    fonts.SetPrinting(choice.fonts);

    // These names must match those from FontName, under which LoadFonts looks the entries up.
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

} // namespace marlinde
