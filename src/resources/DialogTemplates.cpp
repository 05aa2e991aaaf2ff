#include "resources/DialogTemplates.h"

#include <QApplication>
#include <QFontMetrics>

namespace marlinde {

namespace {

struct TemplateSize {
    int id;
    int width;
    int height;
};

// Sizes of the dialog templates, in dialog units.
constexpr TemplateSize kTemplates[] = {
    {107, 179, 146}, // the directory overview's form
    {120, 217, 55},  // About Marlinde
};

} // namespace

QSize DialogTemplateUnits(int templateId) {
    for (const TemplateSize& t : kTemplates)
        if (t.id == templateId)
            return {t.width, t.height};
    return {};
}

QSize DialogUnitsToPixels(QSize units, const QFont& font) {
    const QFontMetrics metrics(font);
    // The average width of the Latin letters, as dialog units are defined.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int average = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    const int height = metrics.height();
    return {(units.width() * average + 2) / 4, (units.height() * height + 4) / 8};
}

QSize DialogSizeInPixels(int templateId) {
    return DialogUnitsToPixels(DialogTemplateUnits(templateId), QApplication::font());
}

} // namespace marlinde
