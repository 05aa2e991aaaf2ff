#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marlinde {

class PageList;

// The text form of the pages of `kind`: runs of adjacent pages as "first-last",
// single pages as their number, each followed by a blank, then "(count)".
std::string FormatSelection(const PageList& pages, int kind, int printSelection);

// Checks a manual page range and, when it is valid, makes it the pages' manual
// selection. Gives none for a valid text, else the offset of the first
// character in error (the selection then stays as it was).
std::optional<std::size_t> ApplySelection(PageList& pages, std::string_view text);

} // namespace marlinde
