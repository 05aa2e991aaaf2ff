/*
 * Converts a stored font, whose height is in 1440ths of an inch, into one sized in a device's
 * pixels.
 */
#include "print/DeviceFont.h"

#include "print/PrintDevice.h"

#include <algorithm>
#include <limits>

namespace marlinde {

DeviceFont CreateScaledFont(const StoredFont& font, int pixelsPerInchY) {
    // 64-bit so that a garbage height from the profile cannot overflow.
    const std::int64_t scaled = -(std::int64_t{pixelsPerInchY} * font.height) / 1440;
    // The lower limit is one above the smallest 32-bit value, so the height can still be negated
    // without overflow.
    const std::int64_t clamped =
        std::clamp<std::int64_t>(scaled, std::numeric_limits<std::int32_t>::min() + 1,
                                 std::numeric_limits<std::int32_t>::max());
    return DeviceFont{font.face, static_cast<std::int32_t>(clamped), font.weight, font.italic};
}

DeviceFont CreateScaledFont(const StoredFont& font, const PrintDevice& device) {
    return CreateScaledFont(font, device.PixelsPerInchY());
}

} // namespace marlinde
