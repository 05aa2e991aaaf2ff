/*
 * Handles file names as plain text, without touching the disk: matching against wildcard lists,
 * checking 8.3 names and extensions, splitting paths and writing bytes as hexadecimal.
 * MatchWildcardList walks the list and hands each pattern's start to MatchOnePattern, which reads
 * the pattern in place up to the next blank. The validators share IsFileCharacter and report a
 * position, so 0 means a fault at the first character, not success.
 */
#include "app/FileNames.h"

namespace marlinde {

namespace {

constexpr std::string_view kFilePunctuation = "`~'!@#$%^&()-_{}";

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A blank ends a pattern just as the end of the list does, so a pattern cannot itself contain a
// blank.
bool IsPatternEnd(std::string_view list, std::size_t i) {
    return i >= list.size() || list[i] == ' ';
}

// Matches the pattern that starts at `list[start]` (and ends at a blank or the
// end of the list) against the whole name.
bool MatchOnePattern(std::string_view name, std::string_view list, std::size_t start) {
    std::size_t p = start;
    std::size_t n = 0;
    for (;;) {
        // The whole name must be used up too: "A.C" does not match "a.cpp".
        if (IsPatternEnd(list, p))
            return n == name.size();
        const char pc = Upper(list[p]);
        if (pc == '?') {
            if (n == name.size() || name[n] == '.')
                return false;
            ++p;
            ++n;
            continue;
        }
        if (pc == '*') {
            // A star with nothing but question marks after it accepts whatever is left, periods
            // included: "A*" matches "abc.txt".
            std::size_t q = p + 1;
            while (!IsPatternEnd(list, q) && list[q] == '?')
                ++q;
            if (IsPatternEnd(list, q))
                return true;
            const char next = Upper(list[p + 1]);
            if (next == '.') {
                // Real names may hold several periods. When the rest of the
                // pattern has no period of its own it is matching the last
                // extension, so skip to the last period; otherwise to the next.
                bool laterPeriod = false;
                for (std::size_t r = p + 2; !IsPatternEnd(list, r); ++r)
                    laterPeriod = laterPeriod || list[r] == '.';
                // "*.C" on "a.b.c" jumps to the period at 3, and "*.TAR.GZ" on "x.tar.gz" to the
                // one at 1.
                const std::size_t dot = laterPeriod ? name.find('.', n) : name.rfind('.');
                if (dot == std::string_view::npos || dot < n)
                    return IsPatternEnd(list, p + 2); // "X*." matches names without extension
                n = dot;
                ++p;
                continue;
            }
            // The star stays within the current part of the name: reaching a period or the end
            // before the wanted character is a mismatch.
            while (n < name.size() && name[n] != '.' && Upper(name[n]) != next)
                ++n;
            if (n == name.size() || name[n] == '.')
                return false;
            ++p;
            continue;
        }
        if (n == name.size() || Upper(name[n]) != pc)
            return false;
        ++p;
        ++n;
    }
}

} // namespace

bool IsFileCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return c != 0 && kFilePunctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

bool MatchWildcardList(std::string_view name, std::string_view list) {
    std::size_t i = 0;
    for (;;) {
        while (i < list.size() && list[i] == ' ')
            ++i;
        if (i >= list.size())
            return false;
        // Needed apart from MatchOnePattern, which would refuse a name without a period, such as
        // "README", for this pattern.
        if (list.substr(i, 3) == "*.*")
            return true;
        if (MatchOnePattern(name, list, i))
            return true;
        while (i < list.size() && list[i] != ' ')
            ++i;
    }
}

std::optional<std::size_t> ValidateWildcardName(std::string_view text, bool wildcardsAllowed) {
    auto valid = [wildcardsAllowed](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return IsFileCharacter(c) || (wildcardsAllowed && (c == '?' || c == '*'));
    };
    if (text.empty() || text[0] == '.')
        return 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != '.'; ++i) {
        // Index 8 is a ninth character before the period, one more than 8.3 allows.
        if (i == 8 || !valid(text[i]))
            return i;
    }
    if (i == text.size())
        return std::nullopt;
    // Steps over the period. Nothing need follow it, so "ABC." is valid.
    const std::size_t extStart = ++i;
    for (; i < text.size(); ++i) {
        // In "README.HTML" the extension starts at 7, so the L at 10 is reported. A second period
        // fails as well, not being a file character.
        if (i - extStart == 3 || !valid(text[i]))
            return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> ValidateExtension(std::string_view text) {
    if (text == "???")
        return std::nullopt;
    if (text.empty())
        return 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 3 || !IsFileCharacter(static_cast<unsigned char>(text[i])))
            return i;
    }
    return std::nullopt;
}

std::string DirectoryPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {};
    // Without this case a file in the root would give an empty result, the same as a path with no
    // slash.
    if (slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string NamePart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string HexEncode(const std::uint8_t* bytes, std::size_t count) {
    // The extra character takes the NUL that the other overload writes; pop_back then removes it
    // from the result.
    std::string text(2 * count + 1, '\0');
    HexEncode(bytes, count, text.data());
    text.pop_back();
    return text;
}

void HexEncode(const std::uint8_t* bytes, std::size_t count, char* out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < count; ++i) {
        *out++ = kDigits[bytes[i] >> 4];
        *out++ = kDigits[bytes[i] & 15];
    }
    *out = '\0';
}

} // namespace marlinde
