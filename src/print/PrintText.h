#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marlinde {

// Source bytes are printed as UTF-8 when they are valid UTF-8, else as Latin-1;
// the grid counts characters the same way.
bool IsValidUtf8(std::string_view text);
std::size_t GridLength(std::string_view text);

// A file time as "%d %b %y  %H:%M" in local time, upper case, with the month
// names of the C locale whatever the user's locale ("05 MAR 95  14:07").
std::string FormatFileDate(std::int64_t secondsSinceEpoch);
// The day alone, "%d %b %y" ("05 MAR 95"), as the House Style sample shows today.
std::string FormatDay(std::int64_t secondsSinceEpoch);

std::string UpperCase(std::string_view text);

} // namespace marlinde
