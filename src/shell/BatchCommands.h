#pragma once

namespace marlinde {

struct CommandLine;

// Runs one batch command (print, update, fallback, status, stats, show) and
// gives the exit status: 0 success, 1 a refused or failed action.
int RunBatch(const CommandLine& commandLine);

} // namespace marlinde
