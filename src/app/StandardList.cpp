/*
 * Looks up and inserts entries in the packed list by stepping through it four characters at a
 * time. Both functions pad the extension first, so that "c" is compared as "c  " and cannot match
 * "cpp".
 */
#include "app/StandardList.h"

namespace marlinde {

namespace {

char Fold(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Padded(std::string_view extension) {
    std::string key(extension.substr(0, 3));
    key.resize(3, ' ');
    return key;
}

} // namespace

std::string_view FindStandardEntry(std::string_view list, std::string_view extension) {
    const std::string key = Padded(extension);
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
        bool equal = true;
        for (std::size_t k = 0; k < 3 && equal; ++k) {
            equal = Fold(list[i + k]) == Fold(key[k]);
        }
        if (equal) {
            return list.substr(i, 4);
        }
    }
    return {};
}

// The extension is stored in the case given, and the ordering is case-sensitive, so callers pass
// lower case. Inserting "cxx" with '/' into the default list passes "c  " and "cpp" and stops
// before "h  ", at offset 24.
void InsertStandardEntry(std::string& list, char code, std::string_view extension) {
    std::string entry = Padded(extension);
    entry += code;
    std::size_t at = 0;
    bool seen = false;
    for (; at + 4 <= list.size(); at += 4) {
        if (list[at + 3] == code) {
            seen = true;
            if (list.compare(at, 3, entry, 0, 3) > 0) {
                break;
            }
        } else if (seen) {
            // The code's group has ended and all its extensions sort no later than the new one.
            break;
        }
    }
    list.insert(at, entry);
}

} // namespace marlinde
