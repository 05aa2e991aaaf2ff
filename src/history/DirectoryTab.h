#pragma once

#include <string_view>

namespace marlinde {

class FileSettings;

// The tab setting of a directory: the Paths entry of the directory itself,
// else of its nearest parent with one (up to "/"), else TabDefault. An entry
// of 0 means none.
int DirectoryTab(const FileSettings& settings, std::string_view path);

} // namespace marlinde
