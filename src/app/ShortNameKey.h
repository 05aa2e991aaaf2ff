#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marlinde {

// The 8 + 3 key under which a file is stored and compared (telltale records,
// file entries, classification). It is made from the real name alone, so the
// same name always gives the same key; the real name is what the user sees.
struct ShortNameKey {
    std::string name; // 1 to 8 characters, lower case
    std::string ext;  // 0 to 3 characters, lower case

    friend bool operator==(const ShortNameKey&, const ShortNameKey&) = default;
};

// The key of a real file name:
// - a name that is already a lower-case 8.3 name (1-8 file characters, at most
//   one period, then 1-3 file characters) is its own key;
// - any other name gets the base "xxx~HHHH": up to three of the first file
//   characters before its last extension, lower-cased, a tilde and NameHash20 of the whole name in
//   four digits of 0-9a-v; its extension is the first three file characters of its last extension,
//   lower-cased.
// The last extension is the text after the last period, unless that period
// begins the name (".profile" has none). File characters: IsFileCharacter.
ShortNameKey ShortNameKeyOf(std::string_view realName);

// The extension a file is classified by: the key's extension, or "???" when it
// has none.
std::string ClassificationExtension(std::string_view realName);

// The fixed 20-bit hash in the keys: 32-bit FNV-1a over the name's bytes,
// folded by XOR of the high 12 bits into the low 20. Stored in keys: never
// change it.
std::uint32_t NameHash20(std::string_view realName);

} // namespace marlinde
