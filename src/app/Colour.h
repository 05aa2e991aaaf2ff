#pragma once

#include <cstdint>

namespace marlinde {

// A 24-bit red-green-blue display colour.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Colour&) const = default;

    // 0xRRGGBB.
    constexpr std::uint32_t Rgb() const {
        return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
    }
};

} // namespace marlinde
