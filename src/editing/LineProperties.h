#pragma once

#include "engine/PageModel.h"

#include <cstdint>
#include <string>

namespace marlinde {

// The line of the last right-button click in an editing view: what kind of
// line it is, its name and what the user can do with it.
struct LineProperties {
    enum Kind {
        kSoftPageBreak = 0,
        kHardPageBreak = 1,
        kTopic = 2,
        kGroupTopic = 3,
        kIndexLine = 10,
        kTextLine = 11,
    };
    static constexpr std::size_t kMaxText = 40;

    std::uint32_t line = 0xFFFFFFFF;
    int kind = kTextLine;
    std::string caption;
    std::string explanation;
    // The page number of the line's page (page-break lines), the indexed
    // page number (index lines) or the text without leading blanks, at most
    // kMaxText characters.
    std::string lineText;
    // The page a page-break line starts.
    PageNumber page = PageNumber::Invalid();

    bool IsPageBreak() const { return kind <= kGroupTopic; }
};

// Describes a page-break line, index line or text line as read. `position`
// is a text line's place in its page (the page-break line is 0);
// `linesPerPage` the file's own.
LineProperties DescribeLine(const DisplayLine& line, std::uint32_t position, int linesPerPage);

// The text of the sample line for `columns` character cells (at most
// kMaxText): a text line cut to four cells less and " ..." added; an index
// line as a dotted "<Title>" leader ending in its page number.
std::string SampleText(const LineProperties& properties, std::size_t columns);

} // namespace marlinde
