#include "app/ShortNameKey.h"

#include "app/FileNames.h"

namespace marlinde {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsFileChar(char c) {
    return IsFileCharacter(static_cast<unsigned char>(c));
}

bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

// A lower-case 8.3 name: 1-8 file characters, then optionally a period and
// 1-3 file characters. A trailing period is not allowed: "a." would share the
// key of "a", and both may exist side by side here.
bool IsOwnKey(std::string_view name) {
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    if (base.empty() || base.size() > 8)
        return false;
    for (char c : base) {
        if (!IsFileChar(c) || IsUpperLetter(c))
            return false;
    }
    if (dot == std::string_view::npos)
        return true;
    const std::string_view ext = name.substr(dot + 1);
    if (ext.empty() || ext.size() > 3)
        return false;
    for (char c : ext) {
        if (!IsFileChar(c) || IsUpperLetter(c))
            return false;
    }
    return true;
}

std::string FirstFileCharacters(std::string_view text, std::size_t count) {
    std::string out;
    for (char c : text) {
        if (out.size() == count)
            break;
        if (IsFileChar(c))
            out.push_back(Lower(c));
    }
    return out;
}

} // namespace

std::uint32_t NameHash20(std::string_view realName) {
    std::uint32_t h = 2166136261u;
    for (char c : realName) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return (h >> 20) ^ (h & 0xFFFFFu);
}

ShortNameKey ShortNameKeyOf(std::string_view realName) {
    if (IsOwnKey(realName)) {
        const std::size_t dot = realName.find('.');
        ShortNameKey key;
        key.name = std::string(realName.substr(0, dot));
        if (dot != std::string_view::npos)
            key.ext = std::string(realName.substr(dot + 1));
        return key;
    }
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
    // The last extension is what follows the last period, unless that period
    // begins the name: ".profile" has none.
    std::size_t dot = realName.rfind('.');
    if (dot == 0)
        dot = std::string_view::npos;
    ShortNameKey key;
    key.name = FirstFileCharacters(realName.substr(0, dot), 3);
    key.name.push_back('~');
    const std::uint32_t hash = NameHash20(realName);
    for (int shift = 15; shift >= 0; shift -= 5)
        key.name.push_back(kDigits[(hash >> shift) & 31]);
    if (dot != std::string_view::npos)
        key.ext = FirstFileCharacters(realName.substr(dot + 1), 3);
    return key;
}

std::string ClassificationExtension(std::string_view realName) {
    std::string ext = ShortNameKeyOf(realName).ext;
    return ext.empty() ? std::string("???") : ext;
}

} // namespace marlinde
