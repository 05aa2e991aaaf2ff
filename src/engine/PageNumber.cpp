/*
 * Counts page numbers on from break to break and converts them to and from text. The parser reads
 * through a bounds-checked helper that yields NUL past the end, so the end of the text needs no
 * test of its own. The parts are whole numbers, not decimals: 12.10 has minor part 10 and follows
 * 12.9.
 */
#include "engine/PageNumber.h"

#include "engine/PageBreak.h"

#include <cstdio>

namespace marlinde {

PageNumber NextPageNumber(PageNumber number, int kind, bool hasContents) {
    if (!hasContents || kind == kTopicBreak)
        return PageNumber(static_cast<uint16_t>(number.major + 1), 0);
    if (kind == kGroupTopicBreak) {
        if (number.major == 0)
            return PageNumber(1, 0);
        // Goes up to the next multiple of ten, a full step from an exact one: 12 gives 20, and 20
        // gives 30.
        return PageNumber(static_cast<uint16_t>((number.major + 10) / 10 * 10), 0);
    }
    return PageNumber(number.major, static_cast<uint16_t>(number.minor + 1));
}

namespace {

constexpr unsigned kLargestPart = 4000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char At(std::string_view text, std::size_t i) {
    return i < text.size() ? text[i] : '\0';
}

// Reads a run of digits at `i`; saturates so that a long run cannot overflow.
unsigned ReadPart(std::string_view text, std::size_t& i) {
    unsigned value = 0;
    while (IsDigit(At(text, i))) {
        // Stops growing once past the limit, at 40009 at most, so the caller's range check still
        // fails; the remaining digits are skipped all the same.
        if (value <= kLargestPart)
            value = value * 10 + static_cast<unsigned>(At(text, i) - '0');
        ++i;
    }
    return value;
}

} // namespace

PageNumber ParsePageNumberAt(std::string_view text, std::size_t pos, std::size_t* start,
                             std::size_t* end) {
    std::size_t i = pos;
    while (At(text, i) == ' ')
        ++i;
    if (start)
        *start = i;
    // Set before the checks, so on a fault both offsets mark the first character that is not a
    // blank.
    if (end)
        *end = i;
    if (!IsDigit(At(text, i)))
        return PageNumber::Invalid();
    const unsigned major = ReadPart(text, i);
    char c = At(text, i);
    if ((c != ' ' && c != '\0' && c != '-' && c != '(' && c != '.') || major > kLargestPart)
        return PageNumber::Invalid();
    unsigned minor = 0;
    if (c == '.') {
        ++i;
        if (!IsDigit(At(text, i)))
            return PageNumber::Invalid();
        minor = ReadPart(text, i);
        c = At(text, i);
        if ((c != ' ' && c != '\0' && c != '-' && c != '(') || minor > kLargestPart)
            return PageNumber::Invalid();
    }
    if (end)
        *end = i;
    return PageNumber(static_cast<uint16_t>(major), static_cast<uint16_t>(minor));
}

PageNumber ParsePageNumber(std::string_view text) {
    return ParsePageNumberAt(text, 0, nullptr, nullptr);
}

std::size_t FormatPageNumber(PageNumber number, char* buffer) {
    // The longest text, 65535.65535, takes 11 characters and the NUL, which just fills the 12
    // bytes.
    int n = number.minor == 0 ? std::snprintf(buffer, 12, "%hu", number.major)
                              : std::snprintf(buffer, 12, "%hu.%hu", number.major, number.minor);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::string FormatPageNumber(PageNumber number) {
    char buffer[12];
    return std::string(buffer, FormatPageNumber(number, buffer));
}

} // namespace marlinde
