#pragma once

#include "editing/LineProperties.h"

#include <QDialog>

namespace marlinde {

class QtLinePainter;

// The properties of the clicked line (dialog 163): its caption as the window
// title, a sample of such a line drawn as the editing view draws it, and
// the explanation of what the user can do with it.
class ZLinePropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // `painter` is the view's, so that the sample has its fonts and colours.
    ZLinePropertiesDialog(const LineProperties& properties, const QtLinePainter& painter,
                          QWidget* parent = nullptr);
};

} // namespace marlinde
