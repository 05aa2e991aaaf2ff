#pragma once

#include <string>
#include <string_view>

namespace marlinde {

// The standard extension list: 4-character entries with no separators, each
// a lower-case extension padded with blanks to 3 characters followed by its
// category code. Kept grouped by category, ascending within a category.
inline constexpr const char* kDefaultStandardList =
    "asm;inc;bas'frm'c  /cpp/h  /rc /s  /f03!f08!f90!f95!for!pas{awk.bat.def.mak.txt.";

// The extension under which a file without one is looked up and stored.
inline constexpr const char* kNoExtension = "???";

// The first entry whose extension equals `extension` (at most 3 characters,
// compared without regard to case); empty when there is none. The entry's
// fourth character is the category code. A broken tail shorter than an entry
// is never matched.
std::string_view FindStandardEntry(std::string_view list, std::string_view extension);

// Inserts the entry for `extension` with `code`: after the last entry of that
// code whose extension is not greater, or after the last entry of the code
// when all are, or at the end when the code is not present yet. Duplicates are
// not detected here.
void InsertStandardEntry(std::string& list, char code, std::string_view extension);

} // namespace marlinde
