#pragma once

#include "app/Colour.h"

#include <QColor>
#include <QFont>

#include <array>
#include <string>

class QPainter;
class QString;

namespace marlinde {

class ZApp;
struct DisplayLine;
struct StoredFont;

// How the editing view draws a display line on paper: its colours, its fonts
// and the character cell they give. The view and the colours dialog's example
// both draw through it, so that the example shows what the view shows.
class QtLinePainter {
public:
    // Colours in the colours dialog's order: page breaks, highlighting, text,
    // comments. Monochrome draws everything in the text colour and tells
    // comments and headings apart by the italic and bold fonts.
    QtLinePainter(const ZApp& app, const std::array<Colour, 4>& colours, bool monochrome);
    // The application's own colours and monochrome setting.
    explicit QtLinePainter(const ZApp& app);

    void SetColours(const std::array<Colour, 4>& colours);
    // The selection's colours follow the desktop's palette.
    void TakeHighlightFromPalette();

    // Where a display line goes and how wide its text may be: the line width
    // of a selected blank line's bar, the width index and page-break lines
    // fill, and whether the file's scanner suppresses headers.
    struct Place {
        int left = 0;
        int top = 0;
        int lineWidth = 0;
        int indexWidth = 0;
        bool suppressesHeader = false;
    };
    void Draw(QPainter& painter, const DisplayLine& line, bool selected, const Place& place) const;

    // A font as the profile describes it, fixed-pitch, for the screen.
    static QFont ScreenFont(const StoredFont& font);

    bool monochrome() const { return monochrome_; }
    int lineHeight() const { return lineHeight_; }
    int characterWidth() const { return charWidth_; }
    const QFont& displayFont() const { return displayFont_; }
    const QColor& headerColour() const { return headerColour_; }
    const QColor& textColour() const { return textColour_; }

private:
    void DrawPageBreakLine(QPainter& painter, const DisplayLine& line, const std::string& title,
                           bool selected, const Place& place) const;
    void DrawRun(QPainter& painter, const Place& place, int column, const QString& text,
                 const QColor& colour, const QFont& font, const QColor* background) const;

    bool monochrome_;
    QColor headerColour_, textColour_, commentColour_, boldColour_;
    QColor highlightTextColour_, highlightColour_;
    QFont displayFont_, commentMono_, boldMono_;
    int lineHeight_ = 1;
    int charWidth_ = 1;
    int ascent_ = 0;
};

} // namespace marlinde
