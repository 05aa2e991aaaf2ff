#pragma once

#include <cstdint>
#include <string>

namespace marlinde {

// A font as the profile keeps it. The height is in twentieths of a point
// (1440 per inch), so the same description serves the printer and the screen.
struct StoredFont {
    std::string face;
    std::int32_t height = 0;
    std::int32_t weight = 400; // 400 normal, 700 bold
    bool italic = false;

    bool operator==(const StoredFont&) const = default;
};

} // namespace marlinde
