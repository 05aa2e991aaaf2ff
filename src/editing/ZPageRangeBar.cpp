#include "editing/ZPageRangeBar.h"

#include "engine/ZSourceFile.h"

namespace marlinde {

ZPageRangeBar::ZPageRangeBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dlg117"));
}

void ZPageRangeBar::SwitchToManual() {
    automatic_ = false;
    if (file_ != nullptr)
        file_->SetPrintMode(false);
}

void ZPageRangeBar::SwitchToAuto() {
    automatic_ = true;
    if (file_ != nullptr)
        file_->SetPrintMode(true);
}

void ZPageRangeBar::Refresh() {
    update();
}

} // namespace marlinde
