#pragma once

#include "cli/ShowCommand.h"

#include <string>

namespace marlinde {

// `marlinde --show FILE [--kinds] [--width N]` once the command line is read:
// shows FILE with the user's settings and gives the exit status. Like every
// batch command it leaves the windows' last directory (CurDir) as it was.
int RunShowCommand(const std::string& path, const ShowOptions& options);

} // namespace marlinde
