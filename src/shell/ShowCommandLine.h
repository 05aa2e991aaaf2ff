#pragma once

#include <optional>

namespace marlinde {

// `marlinde --show FILE [--kinds] [--width N]`: none when the command line is
// another command, else the exit status (2 for a malformed command line).
std::optional<int> RunShowCommand(int argc, char** argv);

} // namespace marlinde
