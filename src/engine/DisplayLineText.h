#pragma once

#include "engine/PageNumber.h"

#include <string>
#include <string_view>

namespace marlinde {

// A title whose first byte is this is provisional (being edited).
constexpr char kProvisionalTitle = 0x7F;

// The title as lines show it: a provisional title reads "<Under Construction>".
std::string_view ShownTitle(std::string_view title);

// The index line of a table of contents for `title` on page `major`, exactly
// `width` characters (columns: a UTF-8 title counts one per character): the title (cut where
// needed), dots in fixed columns so that every index line lines up, and the number flush right. A
// width that cannot hold the number and two more characters drops the title; one that cannot hold
// the number shows "#" marks rather than a wrong number.
std::string IndexLineText(std::string_view title, unsigned major, int width);

// A page-break line as the display draws it: the page number, a gap of
// `gap` columns for the rule, and the title shown after it (empty for soft
// and hard page breaks, "<Under Construction>" while it is being edited,
// "<Header & Footer Suppressed>" for a file whose scanner suppresses them).
// The gap fills `width`, but is never under three columns.
struct PageBreakLineParts {
    std::string number;
    long gap = 3;
    std::string_view title;
};
PageBreakLineParts LayOutPageBreakLine(PageNumber number, int kind, std::string_view title,
                                       int width, bool suppressesHeader);

// The text form of a page-break line: the page number, a rule of "-" filling
// the gap to `width`, then the title for topics and group topics. At least
// three rule characters are drawn, even if the title then runs past `width`.
std::string PageBreakLineText(PageNumber number, int kind, std::string_view title, int width,
                              bool suppressesHeader);

} // namespace marlinde
