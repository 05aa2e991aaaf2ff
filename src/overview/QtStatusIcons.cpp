#include "overview/QtStatusIcons.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace marlinde {

namespace {

QString SourceOf(IconStrip strip, int index) {
    if (strip == IconStrip::Status)
        return QStringLiteral(":/overview/strip%1.svg").arg(index, 2, 10, QLatin1Char('0'));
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

QPixmap StripIcon(IconStrip strip, int index, int side, qreal dpr) {
    static const bool registered = (InitIconResource(), true);
    (void)registered;
    // Never destroyed: a pixmap must not outlive the application object,
    // which goes before the program's static objects do.
    static auto& cache = *new QHash<QString, QPixmap>;
    const QString source = SourceOf(strip, index);
    const QString key = QStringLiteral("%1@%2x%3").arg(source).arg(side).arg(dpr);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    QPixmap pixmap;
    QSvgRenderer renderer(source);
    if (renderer.isValid() && side > 0) {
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

void DrawStripIcon(QPainter& painter, const QRect& box, IconStrip strip, int index) {
    const int side = box.height();
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = StripIcon(strip, index, side, dpr);
    if (!icon.isNull())
        painter.drawPixmap(box.topLeft(), icon);
}

} // namespace marlinde
