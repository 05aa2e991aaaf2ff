#pragma once

#include "cli/BatchCommands.h"

#include <string>

namespace marlinde {

struct CommandLine;
class Profile;

// The exit status of a command that ran with `status`, once its profile
// writes are done: a write that did not reach the disk is shown on standard
// error (unless `shown` says the prompts showed it) and fails the command.
int StatusAfterProfileWrites(const Profile& profile, int status, bool shown = false);

// Shows what is wrong with the command line and the synopsis on standard
// error; gives the exit status of wrong usage, 2.
int ReportUsageError(const std::string& error);

// Runs a command of the command line (help, version, show and the batch
// commands; not the windows) and gives its exit status. A print takes its
// printer source from `printers`.
int RunCommand(const CommandLine& commandLine, const PrinterSourceFactory& printers);

} // namespace marlinde
