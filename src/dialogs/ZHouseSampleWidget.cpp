/*
 * Paints a small bordered page from a house style, the printer capacities and a date. Show and
 * SetDate only store their values and schedule a repaint; paintEvent does the drawing, handing
 * DrawHouseStyleSample a screen device built over the widget's own painter.
 */
#include "dialogs/ZHouseSampleWidget.h"

#include "platform/QtScreenDevice.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

namespace marlinde {

ZHouseSampleWidget::ZHouseSampleWidget(QWidget* parent)
    : QWidget(parent),
      date_(QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd MMM yy")).toUpper()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ZHouseSampleWidget::Show(const HouseStyleChoice& choice,
                              const HouseStyleCapacities& capacities) {
    choice_ = choice;
    capacities_ = capacities;
    update();
}

void ZHouseSampleWidget::SetDate(const QString& date) {
    date_ = date;
    update();
}

QSize ZHouseSampleWidget::sizeHint() const {
    // About a third of a page of text lines, in the dialog's own font.
    const QFontMetrics metrics(font());
    return {metrics.averageCharWidth() * 40, metrics.height() * 10};
}

void ZHouseSampleWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A one-pixel outline drawn with drawRect reaches one pixel past the rectangle's width and
    // height, so a widget 100 wide needs 99 here to keep its right edge visible.
    const QRect page = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(page, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(page);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    QtScreenDevice screen(*this, &painter);
    const SampleRect inner{2, 2, width() - 2, height() - 2};
    // Held in a local because the string_view below points into its bytes.
    const QByteArray date = date_.toUtf8();
    DrawHouseStyleSample(screen, inner, choice_, capacities_,
                         std::string_view(date.constData(), static_cast<size_t>(date.size())));
}

} // namespace marlinde
