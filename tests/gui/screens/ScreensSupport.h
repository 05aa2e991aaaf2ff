#pragma once

#include "app/Messages.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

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

// The window's picture with, beside it, the message box a refusal shows
// (message `messageId`, as the prompts show it), for a person to see both.
inline QImage WithMessage(const QImage& window, int messageId) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Marlinde"),
                    QString::fromUtf8(FormatMessage(messageId).c_str()), QMessageBox::Ok);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(true);
        label->setFixedWidth(360);
    }
    box.adjustSize();
    const QImage message = box.grab().toImage();
    QImage both(window.width() + message.width(), std::max(window.height(), message.height()),
                QImage::Format_ARGB32);
    both.fill(Qt::lightGray);
    QPainter p(&both);
    p.drawImage(0, 0, window);
    p.drawImage(window.width(), 0, message);
    p.end();
    return both;
}

} // namespace marlinde::test
