#pragma once

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace marlinde::test {

// Writes the picture to build/screens/NAME.png, for a person to look at;
// true when it was written and is not a single colour.
inline bool SaveImage(const QImage& image, const char* name) {
    const QString dir = QStringLiteral(MARLINDE_SCREENS_DIR);
    QDir().mkpath(dir);
    if (image.isNull() || !image.save(dir + QStringLiteral("/%1.png").arg(name)))
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

// The widget as it is drawn, as SaveImage writes it.
inline bool SaveScreen(QWidget& widget, const char* name) {
    return SaveImage(widget.grab().toImage(), name);
}

} // namespace marlinde::test
