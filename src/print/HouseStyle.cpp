/*
 * Supports the House Style dialog: it builds and edits a choice, works out what the printer can
 * hold, checks the choice against that and draws a sample page. ComputeCapacities measures on the
 * printer's device, and its result feeds both CheckHouseStyle and the sample, which is drawn with
 * fonts scaled for the screen. The capacities depend on the fonts, so they have to be computed
 * again after a font changes.
 */
#include "print/HouseStyle.h"

#include "app/MessageId.h"
#include "print/DeviceFont.h"
#include "print/HouseFonts.h"
#include "print/PrintDevice.h"

#include <algorithm>
#include <string>

namespace marlinde {

namespace {

// A font that measures 0 wide or high would divide by zero; such a font
// holds as much as a one-pixel font.
int Divide(int total, int part) {
    return total / std::max(1, part);
}

// Doubling turns tenths of a point into the stored twentieths: 100 tenths, or 10 points, become
// 200. The face is cut to 31 bytes, the same limit LoadFont applies.
StoredFont Chosen(std::string_view face, int sizeTenths, int weight, bool italic) {
    return StoredFont{std::string(face.substr(0, 31)), 2 * sizeTenths, weight, italic};
}

} // namespace

HouseStyleChoice HouseStyleChoiceFrom(const HouseStyleSettings& settings,
                                      const PrintingFonts& fonts) {
    // The commenting setting has three values but the choice has a switch: 0 gives false, 1 and 2
    // both give true.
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

// Uses average character widths, so the character counts are estimates for proportional fonts. For
// example, a width of 4800 pixels and an average of 60 give 80 characters; a height of 6600 and a
// cell of 100 give 66 - 2 = 64 lines.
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
    // Leaves the device on the system font rather than on the last one measured.
    device.SelectSystemFont();
    return capacities;
}

int CheckHouseStyle(const HouseStyleChoice& choice, const HouseStyleCapacities& capacities) {
    if (choice.lineWidth > capacities.textCharsPerLine)
        return Id(MessageId::TextFontTooWide);
    // Widened before adding so that a huge line width cannot overflow. A width of 80 needs room
    // for 100 header characters; exactly 100 passes.
    if (static_cast<long long>(choice.lineWidth) + 20 > capacities.headerCharsPerLine)
        return Id(MessageId::HeaderFontTooWide);
    if (choice.linesPerPage > capacities.textLinesPerPage)
        return Id(MessageId::TooManyLinesForFont);
    return 0;
}

void DrawHouseStyleSample(PrintDevice& screen, const SampleRect& inner,
                          const HouseStyleChoice& choice, const HouseStyleCapacities& capacities,
                          std::string_view date) {
    const DeviceFont header = CreateScaledFont(choice.fonts.header, screen);
    const DeviceFont text = CreateScaledFont(choice.fonts.text, screen);
    const DeviceFont bold = CreateScaledFont(choice.fonts.bold, screen);
    const DeviceFont comment = CreateScaledFont(choice.fonts.comment, screen);
    const DeviceFont footer = CreateScaledFont(choice.fonts.footer, screen);
    // Measures with the font selected at the time of the call, so the matching SelectFont must
    // come first.
    auto right = [&](int y, std::string_view s) {
        screen.DrawText(inner.right - screen.TextExtent(s), y, s);
    };

    screen.SelectFont(header);
    screen.DrawText(inner.left, inner.top,
                    "Header up to " + std::to_string(capacities.headerCharsPerLine) + " chars");
    right(inner.top, "<Title>");

    screen.SelectFont(text);
    const FontMetrics metrics = screen.Metrics();
    // The text font sets the spacing of the whole body, including the lines in bold and italics.
    // With a cell of 16 and no leading, the four lines start 32, 48, 64 and 80 pixels below the
    // top.
    const int step = metrics.cellHeight + metrics.externalLeading;
    int y = inner.top + 2 * step;
    screen.DrawText(inner.left, y,
                    "Text| Up to " + std::to_string(capacities.textCharsPerLine) + " chars wide");
    y += step;
    screen.DrawText(inner.left, y,
                    "area| and " + std::to_string(capacities.textLinesPerPage) + " lines deep.");
    y += step;
    // With a switch off, the line falls back to the plain text font, so the sample shows the
    // effect as well as naming it.
    screen.SelectFont(choice.highlight ? bold : text);
    screen.DrawText(inner.left, y, choice.highlight ? "Highlighting." : "No Highlighting.");
    y += step;
    screen.SelectFont(choice.italics ? comment : text);
    screen.DrawText(inner.left, y, choice.italics ? "Italic Comments." : "Roman Comments.");

    screen.SelectFont(footer);
    // Needs the footer font selected already, as its cell height lifts the line just clear of the
    // bottom edge.
    const int bottom = inner.bottom - screen.Metrics().cellHeight;
    screen.DrawText(inner.left, bottom, date);
    // The digit starts at the middle of the rectangle; its own width is not taken off.
    screen.DrawText(inner.left + (inner.right - inner.left) / 2, bottom, "1");
    right(bottom, "FOOTER");
    screen.SelectSystemFont();
}

} // namespace marlinde
