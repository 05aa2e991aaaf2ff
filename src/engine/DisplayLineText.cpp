/*
 * Lays out index lines and page-break lines by display columns rather than bytes, so that accented
 * titles still line up. A title first goes through the provisional check, then is measured by
 * Columns, and the filler takes what the width leaves. Malformed UTF-8 falls back to one column
 * per byte, and Columns and BytesOfColumns must agree on that choice for a cut title to fit.
 */
#include "engine/DisplayLineText.h"

#include "engine/PageBreak.h"

#include <algorithm>
#include <cstdio>

namespace marlinde {

namespace {

// Whether `text` is well-formed UTF-8 (then it is shown as such, one column
// per character; otherwise one column per byte).
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length. A stray continuation byte or a lead
        // of 0xF8 and above gives 0 and rejects the whole text.
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

std::size_t Columns(std::string_view text) {
    if (!IsUtf8(text))
        return text.size();
    std::size_t columns = 0;
    for (char c : text)
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return columns;
}

// The bytes of `text` that its first `columns` columns take.
std::size_t BytesOfColumns(std::string_view text, std::size_t columns) {
    if (!IsUtf8(text))
        return std::min(columns, text.size());
    std::size_t i = 0;
    for (std::size_t seen = 0; i < text.size(); ++i) {
        // Only bytes that begin a character are counted, and the loop stops at the first one
        // beyond the limit, so the last kept character keeps its continuation bytes. A two-byte
        // letter followed by "a", cut to one column, returns 2.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == columns)
            break;
    }
    return i;
}

} // namespace

std::string_view ShownTitle(std::string_view title) {
    if (!title.empty() && title[0] == kProvisionalTitle)
        return "<Under Construction>";
    return title;
}

std::string IndexLineText(std::string_view title, unsigned major, int width) {
    if (width <= 0)
        return {};
    char digits[12];
    const int n = std::snprintf(digits, sizeof digits, "%u", major);
    const auto w = static_cast<std::size_t>(width);
    const auto len = static_cast<std::size_t>(n);
    if (w < len)
        return std::string(w, '#');
    title = ShownTitle(title);
    // Two columns stay free between title and number. For width 10, page 12 and title "Intro",
    // room is 6 and k is 5; columns 5 to 7 become ". ." and the line reads "Intro. .12".
    const std::size_t room = w >= len + 2 ? w - len - 2 : 0;
    const std::size_t k = std::min(Columns(title), room);
    std::string line(title.substr(0, BytesOfColumns(title, k)));
    // The dot pattern: a blank at even columns, a dot at odd ones, so that the
    // dots of all index lines stand in the same columns.
    for (std::size_t i = k; i < w - len; ++i)
        line += (i & 1) ? '.' : ' ';
    line.append(digits, len);
    return line;
}

// The title in the result is a view of the caller's text or of a literal, so the caller's text
// must outlive the parts.
PageBreakLineParts LayOutPageBreakLine(PageNumber number, int kind, std::string_view title,
                                       int width, bool suppressesHeader) {
    PageBreakLineParts parts;
    parts.number = FormatPageNumber(number);
    if (kind == kTopicBreak || kind == kGroupTopicBreak) {
        if (!title.empty() && title[0] == kProvisionalTitle)
            parts.title = ShownTitle(title);
        else if (suppressesHeader)
            parts.title = "<Header & Footer Suppressed>";
        else
            parts.title = title;
    }
    const long a = static_cast<long>(parts.number.size());
    const long b = static_cast<long>(Columns(parts.title));
    // Number, gap and title add up to the width when they fit: 3 and 10 columns in 40 leave a gap
    // of 27. In a width of 12 the same parts keep a gap of 3 and take 16 columns.
    parts.gap = width < a + b + 3 ? 3 : width - a - b;
    return parts;
}

std::string PageBreakLineText(PageNumber number, int kind, std::string_view title, int width,
                              bool suppressesHeader) {
    PageBreakLineParts parts = LayOutPageBreakLine(number, kind, title, width, suppressesHeader);
    std::string text = std::move(parts.number);
    text.append(static_cast<std::size_t>(parts.gap), '-');
    text.append(parts.title);
    return text;
}

} // namespace marlinde
