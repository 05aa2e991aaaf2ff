#pragma once

#include "editing/LineProperties.h"

#include <QColor>
#include <QDialog>
#include <QFont>

namespace marlinde {

// The properties of the clicked line (dialog 163): its caption as the window
// title, a sample of such a line drawn as the editing view draws it, and
// the explanation of what the user can do with it.
class ZLinePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // `font` and the colours are the view's: the display font with the header
    // colour for page-break lines and the text colour for the others.
    ZLinePropertiesDialog(const LineProperties& properties, const QFont& font,
                          const QColor& headerColour, const QColor& textColour,
                          QWidget* parent = nullptr);
};

} // namespace marlinde
