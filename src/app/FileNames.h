#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marlinde {

// A character allowed in a short (8.3) file name: an ASCII letter or digit or
// one of the sixteen file punctuation characters ` ~ ' ! @ # $ % ^ & ( ) - _ { }.
bool IsFileCharacter(unsigned char c);

// True when `name` matches any pattern of the blank-separated `list`, without
// regard to case. "?" matches one character other than "."; "*" skips up to the
// character that follows it in the pattern.
bool MatchWildcardList(std::string_view name, std::string_view list);

// Checks one 8.3 name or pattern ("?" and "*" allowed when `wildcardsAllowed`);
// gives the position of the first invalid character, or nothing when valid.
std::optional<std::size_t> ValidateWildcardName(std::string_view text, bool wildcardsAllowed);

// Checks an extension (the characters after the period): "???" or one to three
// file characters; gives the position of the first invalid character.
std::optional<std::size_t> ValidateExtension(std::string_view text);

// The path up to its last "/" ("/" itself when that is the root); empty when
// the path has no "/".
std::string DirectoryPart(std::string_view path);

// The text after the last "/"; the whole path when it has none.
std::string NamePart(std::string_view path);

// Two upper-case hexadecimal digits per byte.
std::string HexEncode(const std::uint8_t* bytes, std::size_t count);

// The same into `out`, which holds 2 * count + 1 characters; NUL-terminated.
void HexEncode(const std::uint8_t* bytes, std::size_t count, char* out);

} // namespace marlinde
