/*
 * Writes and reads the one-line open command; ParseOpenCommand gives back what FormOpenCommand was
 * given as long as that holds no double quote.
 */
#include "app/HandOverCommand.h"

namespace marlinde {

namespace {
constexpr std::string_view kOpenPrefix = "[open(\"";
} // namespace

std::string FormOpenCommand(std::string_view commandLine) {
    std::string command(kOpenPrefix);
    command += commandLine;
    command += "\")]";
    return command;
}

std::optional<std::string> ParseOpenCommand(std::string_view command) {
    // A command shorter than the prefix yields a shorter substr and simply compares unequal.
    if (command.substr(0, kOpenPrefix.size()) != kOpenPrefix)
        return std::nullopt;
    const std::string_view rest = command.substr(kOpenPrefix.size());
    const auto quote = rest.find('"');
    if (quote == std::string_view::npos)
        return std::nullopt;
    return std::string(rest.substr(0, quote));
}

} // namespace marlinde
