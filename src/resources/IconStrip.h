#pragma once

#include <QPixmap>
#include <QString>

#include <memory>

class QIcon;
class QPainter;
class QPoint;
class QSvgRenderer;

namespace marlinde {

// Compiles the program's icons and pictures in (a static library's resources
// must be asked for by name once).
void InitResources();

// The icon strip of the file lists: twenty 16 x 16 images drawn by index
// (8 directory; 10 unchanged, 11 changed, 12 never printed; 16 nothing to
// print, 17 changed pages, 18 manual pages). Drawn from a scalable picture,
// so it stays sharp at any device pixel ratio.
class IconStrip {
public:
    static constexpr int kCount = 20;
    static constexpr int kSize = 16;

    IconStrip();
    ~IconStrip();
    IconStrip(const IconStrip&) = delete;
    IconStrip& operator=(const IconStrip&) = delete;

    // The one strip of the run, made on first use.
    static IconStrip& Instance();

    // The image at `index` for a device pixel ratio; an index outside the
    // strip gives a null pixmap.
    QPixmap Image(int index, qreal devicePixelRatio = 1.0) const;
    // Draws image `index` with its top left corner at `at` (in the painter's
    // logical coordinates, 16 x 16); an index outside the strip draws nothing.
    void Draw(QPainter& painter, const QPoint& at, int index) const;

private:
    std::unique_ptr<QSvgRenderer> renderer_;
};

// A tool bar or window icon from the program's resources by its name
// ("tb57607", "marlinde").
QIcon ResourceIcon(const QString& name);

} // namespace marlinde
