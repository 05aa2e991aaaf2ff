#include "../EditViewHarness.h"

#include "app/Messages.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>

namespace marlinde {
namespace {

using test::EditHarness;

// Writes the picture to the screens folder and checks it is not blank.
void Save(const QImage& image, const char* name) {
    QDir().mkpath(QStringLiteral(MARLINDE_SCREENS_DIR));
    const QString path = QStringLiteral(MARLINDE_SCREENS_DIR "/%1.png").arg(QLatin1String(name));
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied) << name << " is blank";
}

TEST(EditWindowScreens, ColourMonochromeTitleBarAndRefusedTitle) {
    for (bool mono : {false, true}) {
        EditHarness h(test::TopicsSource(), 20, 1, mono ? "Monochrome=1\n" : "");
        h.Click(h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kTopicBreak));
        Save(h.frame->grab().toImage(), mono ? "edit-monochrome" : "edit-colour-topic-selected");
        if (mono)
            continue;
        h.Click(h.Find(PageModel::kTextLine, h.file->ContentsLines() + 6));
        h.Key(Qt::Key_Insert);
        h.Key(Qt::Key_Up); // the page-break line being edited comes into view
        h.Key(Qt::Key_Up);
        Save(h.frame->grab().toImage(), "edit-title-under-construction");
        h.TypeTitle(QStringLiteral("Has /* in it"));
        h.Key(Qt::Key_Return);
        ASSERT_EQ(h.Messages(), std::vector<int>{1140});
        // The window with the message the refusal shows beside it.
        const QImage window = h.frame->grab().toImage();
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Marlinde"),
                        QString::fromUtf8(FormatMessage(1140).c_str()), QMessageBox::Ok);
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
        Save(both, "edit-title-refused");
    }
}

} // namespace
} // namespace marlinde
