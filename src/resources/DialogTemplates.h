#pragma once

#include <QFont>
#include <QSize>

namespace marlinde {

// The size of a dialog template in dialog units (an empty size for a template
// not listed).
QSize DialogTemplateUnits(int templateId);

// Dialog units to pixels in `font`: a horizontal unit is a quarter of the
// font's average character width, a vertical unit an eighth of its height.
QSize DialogUnitsToPixels(QSize units, const QFont& font);

// The size stored in dialog template `templateId`, in pixels of the
// application's dialog font.
QSize DialogSizeInPixels(int templateId);

} // namespace marlinde
