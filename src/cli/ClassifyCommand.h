#pragma once

#include <string>

namespace marlinde {

struct CommandLine;

// --classify EXT [CATEGORY]: with a category, writes the profile entries the
// category dialog writes for the extension; without, shows what it is now.
// Gives the exit status: 0 done, 1 refused, 2 an unknown category word.
int RunClassifyCommand(const CommandLine& commandLine);

// The category a command-line word names (case ignored): 0-6 as the
// category dialog numbers them, 7 for "Don't know"; -1 for none.
int CategoryFromWord(const std::string& word);

} // namespace marlinde
