#pragma once

#include "print/PrintingFonts.h"

#include <string_view>

namespace marlinde {

class HouseFonts;
class PrintDevice;
class Profile;

// The house style settings held by the application (section Options).
struct HouseStyleSettings {
    int lineWidth = 80;
    int linesPerPage = 63;
    int highlighting = 1;
    int commenting = 1; // 0 roman, 1 italics, 2 italics but block comments roman
};

// What the House Style dialog edits: its two switches, two numbers and a copy
// of the five printing fonts. Nothing is stored until OK.
struct HouseStyleChoice {
    bool highlight = true;
    bool italics = true;
    int lineWidth = 80;
    int linesPerPage = 63;
    PrintingFonts fonts;

    bool operator==(const HouseStyleChoice&) const = default;
};

// What the printer holds with the chosen fonts, worked out when the sample is drawn.
struct HouseStyleCapacities {
    int headerCharsPerLine = 0;
    int textCharsPerLine = 0;
    int textLinesPerPage = 0;
};

// The dialog's ranges (refused by the dialog's own validation).
inline constexpr int kMinLineWidth = 76;
inline constexpr int kMaxLineWidth = 120;
inline constexpr int kMinLinesPerPage = 52;
inline constexpr int kMaxLinesPerPage = 120;

HouseStyleChoice HouseStyleChoiceFrom(const HouseStyleSettings& settings,
                                      const PrintingFonts& fonts);
// What "&Reset" puts into the dialog.
HouseStyleChoice ResetHouseStyleChoice();

// "&Text..." sets Text, Bold and Comment from one face and size (tenths of a
// point), whatever weight and slant were chosen; "&Header..." and "&Footer..."
// take the chosen font as it is.
void ChooseTextFont(HouseStyleChoice& choice, std::string_view face, int sizeTenths);
void ChooseHeaderFont(HouseStyleChoice& choice, std::string_view face, int sizeTenths, int weight,
                      bool italic);
void ChooseFooterFont(HouseStyleChoice& choice, std::string_view face, int sizeTenths, int weight,
                      bool italic);

HouseStyleCapacities ComputeCapacities(PrintDevice& device, const PrintingFonts& fonts);

// 0, or the first of TextFontTooWide, HeaderFontTooWide (the header font
// cannot hold 20 characters more than a line) and TooManyLinesForFont.
int CheckHouseStyle(const HouseStyleChoice& choice, const HouseStyleCapacities& capacities);

// OK: the settings and the five fonts take the dialog's values and are written
// to the profile (the fonts Header, Text, Bold, Comment, Footer, then
// Highlighting, Commenting, LineWidth, LinesPerPage).
void ConfirmHouseStyle(const HouseStyleChoice& choice, HouseStyleSettings& settings,
                       HouseFonts& fonts, Profile& profile);

// The dialog's sample page layout, drawn with the dialog's fonts made for
// `screen` inside `inner` (the sample's rectangle inset by 2 pixels; the
// white page and its frame are the dialog's). `date` is today's "%d %b %y".
struct SampleRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
void DrawHouseStyleSample(PrintDevice& screen, const SampleRect& inner,
                          const HouseStyleChoice& choice, const HouseStyleCapacities& capacities,
                          std::string_view date);

} // namespace marlinde
