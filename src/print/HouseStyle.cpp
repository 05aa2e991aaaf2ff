#include "print/HouseStyle.h"

#include "print/DeviceFont.h"
#include "print/HouseFonts.h"
#include "print/PrintDevice.h"

#include <algorithm>

namespace marlinde {

namespace {

// A font that measures 0 wide or high would divide by zero; such a font
// holds as much as a one-pixel font.
int Divide(int total, int part) {
    return total / std::max(1, part);
}

StoredFont Chosen(std::string_view face, int sizeTenths, int weight, bool italic) {
    return StoredFont{std::string(face.substr(0, 31)), 2 * sizeTenths, weight, italic};
}

} // namespace

HouseStyleChoice HouseStyleChoiceFrom(const HouseStyleSettings& settings,
                                      const PrintingFonts& fonts) {
    return HouseStyleChoice{settings.highlighting != 0, settings.commenting != 0,
                            settings.lineWidth, settings.linesPerPage, fonts};
}

HouseStyleChoice ResetHouseStyleChoice() {
    return HouseStyleChoice{true, true, 80, 63, DefaultPrintingFonts()};
}

void ChooseTextFont(HouseStyleChoice& choice, std::string_view face, int sizeTenths) {
    choice.fonts.text = Chosen(face, sizeTenths, 400, false);
    choice.fonts.bold = Chosen(face, sizeTenths, 700, false);
    choice.fonts.comment = Chosen(face, sizeTenths, 400, true);
}

void ChooseHeaderFont(HouseStyleChoice& choice, std::string_view face, int sizeTenths, int weight,
                      bool italic) {
    choice.fonts.header = Chosen(face, sizeTenths, weight, italic);
}

void ChooseFooterFont(HouseStyleChoice& choice, std::string_view face, int sizeTenths, int weight,
                      bool italic) {
    choice.fonts.footer = Chosen(face, sizeTenths, weight, italic);
}

HouseStyleCapacities ComputeCapacities(PrintDevice& device, const PrintingFonts& fonts) {
    const int width = device.PrintableWidth();
    const int height = device.PrintableHeight();
    HouseStyleCapacities capacities;
    device.SelectFont(CreateScaledFont(fonts.header, device));
    capacities.headerCharsPerLine = Divide(width, device.Metrics().averageCharWidth);
    device.SelectFont(CreateScaledFont(fonts.text, device));
    const FontMetrics text = device.Metrics();
    capacities.textCharsPerLine = Divide(width, text.averageCharWidth);
    capacities.textLinesPerPage = Divide(height, text.cellHeight) - 2;
    device.SelectSystemFont();
    return capacities;
}

int CheckHouseStyle(const HouseStyleChoice& choice, const HouseStyleCapacities& capacities) {
    if (choice.lineWidth > capacities.textCharsPerLine)
        return 1001;
    if (static_cast<long long>(choice.lineWidth) + 20 > capacities.headerCharsPerLine)
        return 1002;
    if (choice.linesPerPage > capacities.textLinesPerPage)
        return 1003;
    return 0;
}

} // namespace marlinde
