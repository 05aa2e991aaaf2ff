#include "overview/QtStatusIcons.h"

#include "resources/IconStrip.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace marlinde {

namespace {

QString SourceOf(int index) {
    if (index >= 1 && index <= 5)
        return QStringLiteral(":/overview/drive%1.svg").arg(index);
    return QStringLiteral(":/overview/level%1.svg").arg(index);
}

} // namespace

} // namespace marlinde

// The icons live in a static library: their resource is registered by hand.
static void InitIconResource() {
    Q_INIT_RESOURCE(overview_icons);
}

namespace marlinde {

QPixmap StripIcon(IconSet strip, int index, int side, qreal dpr) {
    static const bool registered = (InitIconResource(), true);
    (void)registered;
    if (side <= 0)
        return {};
    // Never destroyed: a pixmap must not outlive the application object,
    // which goes before the program's static objects do.
    static auto& cache = *new QHash<QString, QPixmap>;
    const QString source =
        strip == IconSet::Status ? QStringLiteral("status%1").arg(index) : SourceOf(index);
    const QString key = QStringLiteral("%1@%2x%3").arg(source).arg(side).arg(dpr);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QPixmap pixmap;
    if (strip == IconSet::Status) {
        // The program's strip of sixteen-pixel images, drawn at this size.
        pixmap =
            IconStrip::Instance().Image(index, dpr * side / static_cast<qreal>(IconStrip::kSize));
        if (!pixmap.isNull())
            pixmap.setDevicePixelRatio(dpr);
    } else if (QSvgRenderer renderer(source); renderer.isValid()) {
        pixmap = QPixmap(QSize(side, side) * dpr);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        pixmap.setDevicePixelRatio(dpr);
    }
    cache.insert(key, pixmap);
    return pixmap;
}

void DrawStripIcon(QPainter& painter, const QRect& box, IconSet strip, int index) {
    const int side = box.height();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = StripIcon(strip, index, side, dpr);
    if (!icon.isNull())
        painter.drawPixmap(box.topLeft(), icon);
}

} // namespace marlinde
