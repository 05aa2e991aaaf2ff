/*
 * Text helpers for printing: they decide how source bytes are read, count the grid cells they
 * take, and format dates and capitals without the locale. GridLength relies on IsValidUtf8, and
 * FormatDay cuts its result out of FormatFileDate, so its layout binds both.
 */
#include "print/PrintText.h"

#include <cstdio>
#include <ctime>

namespace marlinde {

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            // C0 and C1 could only start overlong forms and F5 upward lies beyond Unicode, so
            // neither is accepted as a lead byte, nor is a stray continuation byte.
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last byte of the sequence, at i + extra, must still lie inside the text.
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and becomes 3 * 64 + 0x29
            // = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

std::size_t GridLength(std::string_view text) {
    if (!IsValidUtf8(text))
        return text.size();
    std::size_t n = 0;
    // Counts the bytes that start a character, so C3 A9 takes one cell.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string FormatFileDate(std::int64_t secondsSinceEpoch) {
    static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr || tm.tm_mon < 0 || tm.tm_mon > 11)
        return {};
    char buffer[32];
    // The second modulo keeps years before 1900 positive: tm_year -1 gives 99, and 124 gives 24.
    std::snprintf(buffer, sizeof buffer, "%02d %s %02d  %02d:%02d", tm.tm_mday, kMonths[tm.tm_mon],
                  ((tm.tm_year % 100) + 100) % 100, tm.tm_hour, tm.tm_min);
    return buffer;
}

std::string FormatDay(std::int64_t secondsSinceEpoch) {
    const std::string date = FormatFileDate(secondsSinceEpoch);
    // The two spaces before the time mark the end of the day. An empty date, from a time that
    // cannot be converted, stays empty.
    return date.substr(0, date.find("  "));
}

// Changes ASCII letters only, so the bytes of UTF-8 characters stay intact.
std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace marlinde
