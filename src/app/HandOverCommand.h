#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marlinde {

// The command a second instance hands to the running one: "[open("path")]"
// with the second instance's command line as the path.
std::string FormOpenCommand(std::string_view commandLine);

// The running instance's acceptance rule: the command begins with the seven
// characters `[open("` and the path runs from there up to the next double
// quote. Anything else, a command without that closing quote included, is
// refused (none).
std::optional<std::string> ParseOpenCommand(std::string_view command);

} // namespace marlinde
