#pragma once

#include "print/StoredFont.h"

#include <cstdint>
#include <string>

namespace marlinde {

class PrintDevice;

// A font made for one device. A negative height asks for that character height
// in device pixels (rather than that cell height).
struct DeviceFont {
    std::string face;
    std::int32_t height = 0;
    std::int32_t weight = 400;
    bool italic = false;

    bool operator==(const DeviceFont&) const = default;
};

// height = -(pixels per inch * height) / 1440, truncating toward zero. The
// stored description is left as it is.
DeviceFont CreateScaledFont(const StoredFont& font, int pixelsPerInchY);
DeviceFont CreateScaledFont(const StoredFont& font, const PrintDevice& device);

} // namespace marlinde
