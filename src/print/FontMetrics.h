#pragma once

namespace marlinde {

// What the print engine and the house style need to know of a device font.
struct FontMetrics {
    int averageCharWidth = 0;
    int cellHeight = 0; // ascent + descent
    int externalLeading = 0;

    bool operator==(const FontMetrics&) const = default;
};

} // namespace marlinde
