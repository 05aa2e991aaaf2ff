#pragma once

#include <string_view>

namespace marlinde {

class ZApp;

// Writes the directory's Paths entry (0 removes its own setting); the current
// directory's tab setting follows at once. False when the entry cannot be
// written (a path the profile cannot hold as a key, or a write failure).
bool SetDirectoryTab(ZApp& app, std::string_view path, int tab);

} // namespace marlinde
