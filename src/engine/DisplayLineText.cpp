#include "engine/DisplayLineText.h"

#include "engine/PageBreak.h"

#include <algorithm>
#include <cstdio>

namespace marlinde {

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
    const std::size_t room = w >= len + 2 ? w - len - 2 : 0;
    const std::size_t k = std::min(title.size(), room);
    std::string line(w, ' ');
    std::copy_n(title.begin(), k, line.begin());
    // The dot pattern: a blank at even columns, a dot at odd ones, so that the
    // dots of all index lines stand in the same columns.
    for (std::size_t i = k; i < w; ++i)
        line[i] = (i & 1) ? '.' : ' ';
    std::copy_n(digits, len, line.begin() + static_cast<std::ptrdiff_t>(w - len));
    return line;
}

std::string PageBreakLineText(PageNumber number, int kind, std::string_view title, int width,
                              bool suppressesHeader) {
    std::string text = FormatPageNumber(number);
    std::string_view t;
    if (kind == kTopicBreak || kind == kGroupTopicBreak) {
        if (!title.empty() && title[0] == kProvisionalTitle)
            t = ShownTitle(title);
        else if (suppressesHeader)
            t = "<Header & Footer Suppressed>";
        else
            t = title;
    }
    const long a = static_cast<long>(text.size());
    const long b = static_cast<long>(t.size());
    const long gap = width < a + b + 3 ? 3 : width - a - b;
    text.append(static_cast<std::size_t>(gap), '-');
    text.append(t);
    return text;
}

} // namespace marlinde
