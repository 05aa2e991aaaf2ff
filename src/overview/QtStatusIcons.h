#pragma once

#include <QPixmap>

class QPainter;
class QRect;

namespace marlinde {

// The program's icon strips, drawn from scalable sources: the status strip of
// both overview lists (8 a directory; 10, 11, 12 the telltale statuses; 16,
// 17, 18 the print selections) and the strip of Select Directory (1 to 5 the
// drive kinds; 6 an upper level, 7 the current directory, 8 a subdirectory).
enum class IconSet { Status, Directories };

// The icon at `side` device-independent pixels for a screen of ratio `dpr`;
// a null pixmap for an index with no image.
QPixmap StripIcon(IconSet strip, int index, int side, qreal dpr);
// Draws the icon into `box` (its left-top corner, `box.height()` square).
void DrawStripIcon(QPainter& painter, const QRect& box, IconSet strip, int index);

} // namespace marlinde
