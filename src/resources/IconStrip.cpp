/*
 * Draws single icons out of one wide SVG strip and loads named icons from the same compiled-in
 * resources. InitResources has to run before a resource path is used, so both the strip's
 * constructor and ResourceIcon call it first.
 */
#include "resources/IconStrip.h"

#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that must be found at
// global scope.
static void InitMarlindeResources() {
    Q_INIT_RESOURCE(marlinde);
}

namespace marlinde {

void InitResources() {
    static const bool done = (InitMarlindeResources(), true);
    (void)done;
}

IconStrip::IconStrip() {
    InitResources();
    renderer_ = std::make_unique<QSvgRenderer>(QStringLiteral(":/marlinde/icons/strip102.svg"));
}

IconStrip::~IconStrip() = default;

IconStrip& IconStrip::Instance() {
    static IconStrip strip;
    return strip;
}

QPixmap IconStrip::Image(int index, qreal devicePixelRatio) const {
    if (index < 0 || index >= kCount || !renderer_->isValid())
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // In device pixels: a ratio of 1.5 gives 24.
    const int side = qRound(kSize * ratio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The whole strip drawn scaled and shifted so that only this image
        // falls on the pixmap.
        renderer_->render(&p, QRectF(-index * side, 0, side * kCount, side));
    }
    // Set after painting, so the drawing above works in plain device pixels.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

void IconStrip::Draw(QPainter& painter, const QPoint& at, int index) const {
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = Image(index, ratio);
    if (!image.isNull())
        painter.drawPixmap(at, image);
}

QIcon ResourceIcon(const QString& name) {
    InitResources();
    return QIcon(QStringLiteral(":/marlinde/icons/%1.svg").arg(name));
}

} // namespace marlinde
