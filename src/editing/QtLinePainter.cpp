/*
 * Paints one display line at a time on a grid of equal character cells. The constructor turns the
 * settings into colours, fonts and a cell size; Draw then picks colours and fonts from the line's
 * kind and passes its segments to DrawRun, or a page break to DrawPageBreakLine. Painting changes
 * no member, but it leaves its own pen and font set on the painter. SetColours and
 * TakeHighlightFromPalette replace colours only, so the cell size stays as constructed.
 */
#include "editing/QtLinePainter.h"

#include "engine/DisplayLineText.h"
#include "engine/PageBreak.h"
#include "engine/PageModel.h"
#include "engine/Scanner.h"
#include "print/HouseFonts.h"
#include "print/PrintText.h"
#include "session/ZApp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPen>

#include <algorithm>
#include <vector>

namespace marlinde {

namespace {

QColor ToColor(Colour c) {
    return QColor(c.red, c.green, c.blue);
}

// Latin-1 gives every byte a character, so bytes that are not UTF-8 still show: a lone 0xE9
// becomes é.
QString Decode(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    return IsValidUtf8(bytes) ? QString::fromUtf8(bytes.data(), size)
                              : QString::fromLatin1(bytes.data(), size);
}

} // namespace

QFont QtLinePainter::ScreenFont(const StoredFont& stored) {
    QFont font(QString::fromUtf8(stored.face.data(), static_cast<qsizetype>(stored.face.size())));
    // Heights are twentieths of a point; a height read from the profile may
    // be anything, so keep it to sizes a screen can show.
    const int height = stored.height < 0 ? -stored.height : stored.height;
    // The sign is dropped and 3 to 100 points are accepted: 240 and -240 both give 12 points,
    // while 0 or 5000 falls back to 10.
    font.setPointSizeF(height >= 60 && height <= 2000 ? height / 20.0 : 10.0);
    font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(stored.weight, 100, 900)));
    font.setItalic(stored.italic);
    // Display lines are drawn in fixed character cells.
    font.setFixedPitch(true);
    // If the stored face is not installed, the hint steers Qt's substitute towards a typewriter
    // font.
    font.setStyleHint(QFont::TypeWriter);
    // Kerning would pull letter pairs off their cells.
    font.setKerning(false);
    return font;
}

QtLinePainter::QtLinePainter(const ZApp& app, const std::array<Colour, 4>& colours, bool monochrome)
    : monochrome_(monochrome) {
    // SetColours reads monochrome_, which the initializer list has already set. The cell below is
    // measured from displayFont_ alone; the comment and bold fonts are placed on that same grid.
    SetColours(colours);
    TakeHighlightFromPalette();
    displayFont_ = ScreenFont(app.font(monochrome_ ? FontId::TextMono : FontId::Display));
    commentMono_ = ScreenFont(app.font(FontId::CommentMono));
    boldMono_ = ScreenFont(app.font(FontId::BoldMono));
    const QFontMetrics metrics(displayFont_);
    lineHeight_ = std::max(1, metrics.height() + metrics.leading());
    // The cell is the advance of one character: the display fonts are
    // fixed-pitch, and text runs advance by exactly this.
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    ascent_ = metrics.ascent();
}

QtLinePainter::QtLinePainter(const ZApp& app)
    : QtLinePainter(app,
                    {app.headerColour(), app.boldColour(), app.textColour(), app.commentColour()},
                    app.monochrome() != 0) {}

// The text colour comes first because in monochrome the other three copy it, whatever the array
// holds for them.
void QtLinePainter::SetColours(const std::array<Colour, 4>& colours) {
    textColour_ = ToColor(colours[2]);
    headerColour_ = monochrome_ ? textColour_ : ToColor(colours[0]);
    boldColour_ = monochrome_ ? textColour_ : ToColor(colours[1]);
    commentColour_ = monochrome_ ? textColour_ : ToColor(colours[3]);
}

// Takes a snapshot, so a later palette change shows only after another call. Naming the Active
// group keeps the selection's colours the same when the window is inactive.
void QtLinePainter::TakeHighlightFromPalette() {
    const QPalette palette = QApplication::palette();
    highlightTextColour_ = palette.color(QPalette::Active, QPalette::HighlightedText);
    highlightColour_ = palette.color(QPalette::Active, QPalette::Highlight);
}

void QtLinePainter::DrawRun(QPainter& painter, const Place& place, int column, const QString& text,
                            const QColor& colour, const QFont& font,
                            const QColor* background) const {
    // With left 10 and cells 8 wide, column 4 starts at x = 42. The text is drawn from its
    // baseline, hence the ascent added to the top.
    const int x = place.left + column * charWidth_;
    if (background != nullptr)
        painter.fillRect(
            QRect(x, place.top, static_cast<int>(text.size()) * charWidth_, lineHeight_),
            *background);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPoint(x, place.top + ascent_), text);
}

void QtLinePainter::Draw(QPainter& painter, const DisplayLine& line, bool selected,
                         const Place& place) const {
    const int kind = line.drawKind;
    if (kind == kDrawPageBreak) {
        std::string title;
        for (const std::string& s : line.segments)
            title += s;
        DrawPageBreakLine(painter, line, title, selected, place);
        return;
    }
    const std::vector<std::string>* segments = &line.segments;
    std::vector<std::string> bar;
    if (kind == kDrawBlank) {
        if (!selected)
            return;
        // A selected blank line is a highlight bar of the line width.
        bar.assign(1, std::string(static_cast<std::size_t>(std::max(0, place.lineWidth)), ' '));
        segments = &bar;
    }
    // Even segments take the first colour and font, odd ones the second. An empty leading segment
    // therefore makes the visible text start in the second style.
    QColor first = textColour_, second = commentColour_;
    const QFont* firstFont = &displayFont_;
    const QFont* secondFont = &displayFont_;
    // A selected line uses the display font throughout, even in monochrome, where the bold and
    // italic distinction gives way to the highlight.
    if (selected) {
        first = second = highlightTextColour_;
    } else if (kind == kDrawComment) {
        first = commentColour_;
        second = textColour_;
        if (monochrome_) {
            firstFont = &commentMono_;
            secondFont = &displayFont_;
        }
    } else if (kind == kDrawHighlighted) {
        first = boldColour_;
        second = commentColour_;
        if (monochrome_) {
            firstFont = &boldMono_;
            secondFont = &commentMono_;
        }
    } else if (monochrome_) {
        secondFont = &commentMono_;
    }
    // Segments are counted as one encoding for the whole line.
    bool utf8 = true;
    // One invalid segment switches the whole line to Latin-1. A two-byte é elsewhere in it then
    // takes two cells instead of one, moving what follows.
    for (const std::string& s : *segments)
        utf8 = utf8 && IsValidUtf8(s);
    int column = 0;
    for (std::size_t i = 0; i < segments->size(); ++i) {
        const std::string& s = (*segments)[i];
        const auto size = static_cast<qsizetype>(s.size());
        const QString text =
            utf8 ? QString::fromUtf8(s.data(), size) : QString::fromLatin1(s.data(), size);
        const bool odd = (i % 2) != 0;
        DrawRun(painter, place, column, text, odd ? second : first, odd ? *secondFont : *firstFont,
                selected ? &highlightColour_ : nullptr);
        // Advances by decoded characters, not bytes, matching the background width in DrawRun.
        column += static_cast<int>(text.size());
    }
}

void QtLinePainter::DrawPageBreakLine(QPainter& painter, const DisplayLine& line,
                                      const std::string& title, bool selected,
                                      const Place& place) const {
    const int kind = line.pageBreakKind;
    QPen pen(selected ? highlightTextColour_ : headerColour_);
    pen.setWidth(kind == kGroupTopicBreak ? 2 : 1);
    pen.setStyle(kind == kSoftBreak   ? Qt::DotLine
                 : kind == kHardBreak ? Qt::DashLine
                                      : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    const PageBreakLineParts parts =
        LayOutPageBreakLine(line.page, kind, title, place.indexWidth, place.suppressesHeader);
    const QFont& font = monochrome_ ? boldMono_ : displayFont_;
    const int a = static_cast<int>(parts.number.size());
    // The cap keeps the conversion to int and the pixel products small; the title's column uses
    // the capped value too.
    const int g = static_cast<int>(std::min<long>(parts.gap, 4096));
    DrawRun(painter, place, 0, QString::fromLatin1(parts.number.data(), a), headerColour_, font,
            nullptr);
    const int left = place.left;
    const int y = place.top;
    // Only the gap is highlighted; the number and title keep the header colour on a selected line.
    if (selected)
        painter.fillRect(QRect(left + a * charWidth_, y, g * charWidth_, lineHeight_),
                         highlightColour_);
    // Must follow DrawRun, which sets a pen of its own. With 3 number characters, a gap of 10,
    // cells 8 wide and left 0, the rule runs from x = 24 to 104, where the title begins.
    painter.setPen(pen);
    const int ruleY = y + lineHeight_ / 2;
    // A flat cap leaves the end point out: the rule fills its g cells exactly.
    painter.drawLine(left + a * charWidth_, ruleY, left + (a + g) * charWidth_, ruleY);
    if (!parts.title.empty())
        DrawRun(painter, place, a + g, Decode(parts.title), headerColour_, font, nullptr);
}

} // namespace marlinde
