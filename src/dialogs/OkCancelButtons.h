#pragma once

class QDialog;
class QDialogButtonBox;

namespace marlinde {

// The OK and Cancel buttons of a dialog (object names ctl1 and ctl2), wired
// to its accept and reject; the caller places the box in its layout.
QDialogButtonBox* MakeOkCancel(QDialog* dialog);

} // namespace marlinde
