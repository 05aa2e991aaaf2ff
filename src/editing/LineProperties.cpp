/*
 * Turns a display line into the texts that describe it: a kind, a caption, an explanation and the
 * line's own text. DescribeLine() tests for a contents line first, then for a page break, and
 * treats anything else as text. SampleText() then shapes the stored text to a given width
 * according to the kind. Widths are counted in characters rather than bytes, so UTF-8 sequences
 * stay whole.
 */
#include "editing/LineProperties.h"

#include "app/Messages.h"
#include "engine/PageNumber.h"

#include <algorithm>

namespace marlinde {

namespace {

// Cells of a UTF-8 string: every byte that does not continue a sequence.
std::size_t Cells(const std::string& text) {
    // "é" is the bytes C3 A9; the second has the top bits 10 and is skipped, so it counts as one
    // cell.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The first `cells` characters, never cutting a UTF-8 sequence.
std::string FirstCells(const std::string& text, std::size_t cells) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Cuts at the lead byte of the first character too many: for "aéb" and 2 cells that is "b"
        // at byte 3, giving "aé". Continuation bytes do not advance `seen`, and 0 cells gives an
        // empty string.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == cells) {
            return text.substr(0, i);
        }
    }
    return text;
}

} // namespace

LineProperties DescribeLine(const DisplayLine& line, std::uint32_t position, int linesPerPage) {
    LineProperties p;
    p.line = line.line;
    // Contents lines return early because their number comes from indexPage, not from page.
    if (line.state == PageModel::kIndexLine) {
        p.kind = LineProperties::kIndexLine;
        p.lineText = FormatPageNumber(line.indexPage);
        p.caption = FormatMessage(MessageId::ContentsLineCaption, p.lineText);
        p.explanation = FormatMessage(MessageId::ContentsLineExplanation);
        return p;
    }
    const bool breakLine =
        line.state == PageModel::kPageBreakLine || line.state == PageModel::kContentsPageBreak;
    const std::string page = FormatPageNumber(line.page);
    if (breakLine) {
        p.lineText = page;
        p.page = line.page;
        // The break kind selects the texts; a value outside the three named cases is described as
        // a soft break.
        switch (line.pageBreakKind) {
        case LineProperties::kHardPageBreak:
            p.kind = LineProperties::kHardPageBreak;
            p.caption = FormatMessage(MessageId::HardBreakCaption, page);
            p.explanation = FormatMessage(MessageId::HardBreakExplanation) +
                            FormatMessage(MessageId::HardBreakExplanationEnd);
            break;
        case LineProperties::kTopic:
            p.kind = LineProperties::kTopic;
            p.caption = FormatMessage(MessageId::TopicBreakCaption, page);
            p.explanation = FormatMessage(MessageId::TopicBreakExplanation);
            break;
        case LineProperties::kGroupTopic:
            p.kind = LineProperties::kGroupTopic;
            p.caption = FormatMessage(MessageId::GroupBreakCaption, page);
            p.explanation = FormatMessage(MessageId::GroupBreakExplanation) +
                            FormatMessage(MessageId::GroupBreakExplanationEnd);
            break;
        default:
            p.kind = LineProperties::kSoftPageBreak;
            p.caption = FormatMessage(MessageId::SoftBreakCaption, page);
            p.explanation = FormatMessage(MessageId::SoftBreakExplanation,
                                          std::to_string(static_cast<unsigned>(linesPerPage)));
            break;
        }
        return p;
    }
    p.kind = LineProperties::kTextLine;
    // The caption shows the caller's `position`, which is separate from the line number kept in
    // p.line.
    p.caption = FormatMessage(MessageId::TextLineCaption, std::to_string(position), page);
    p.explanation = FormatMessage(MessageId::TextLineExplanation) +
                    FormatMessage(MessageId::TextLineExplanationEnd);
    std::string text;
    for (const std::string& segment : line.segments) {
        text += segment;
    }
    // On a blank line the search returns npos; min() turns that into the full length, so the whole
    // text is erased.
    text.erase(0, std::min(text.find_first_not_of(" \t"), text.size()));
    p.lineText = FirstCells(text, LineProperties::kMaxText);
    return p;
}

std::string SampleText(const LineProperties& p, std::size_t columns) {
    columns = std::min(columns, LineProperties::kMaxText);
    if (p.kind == LineProperties::kTextLine) {
        // Four columns are reserved for " ...", which is added even to short text: 20 columns
        // leave 16 characters. With 4 columns or fewer only the dots remain.
        return FirstCells(p.lineText, columns > 4 ? columns - 4 : 0) + " ...";
    }
    if (p.kind == LineProperties::kIndexLine) {
        std::string leader = "<Title>";
        // Filled up to at least kMaxText, the largest width `columns` can have here, so the cut
        // below finds enough leader.
        while (leader.size() < LineProperties::kMaxText) {
            leader += " .";
        }
        const std::size_t number = Cells(p.lineText);
        // The number ends at the right edge: "12.1" in 20 columns follows 16 columns of leader. A
        // number wider than the space is kept whole, without leader.
        return leader.substr(0, columns > number ? columns - number : 0) + p.lineText;
    }
    // Page breaks show their page number alone, whatever the width.
    return p.lineText;
}

} // namespace marlinde
