#pragma once

#include <cstdint>

namespace marlinde {

// What a file is, as its extension says. The first seven have a one-character
// code, used in the standard extension list and as the comment code of their
// files.
enum class FileCategory : std::uint8_t {
    Assembler = 0,
    Basic = 1,
    CppC = 2,
    Data = 3,
    Fortran = 4,
    Pascal = 5,
    Text = 6,
    DontKnow = 7,     // the user was asked and did not know: paginated as a listing
    Unclassified = 8, // no classification (no file, or the question was cancelled)
};

// ";'/#!{." : the code of category n is its n-th character.
inline constexpr char kCategoryCodes[] = ";'/#!{.";

// The category whose code is `code`; DontKnow for any other character.
FileCategory CategoryFromCode(char code);

// The code of categories 0 to 6; NUL for any other value.
char CodeFromCategory(int category);
inline char CodeFromCategory(FileCategory category) {
    return CodeFromCategory(static_cast<int>(category));
}

} // namespace marlinde
