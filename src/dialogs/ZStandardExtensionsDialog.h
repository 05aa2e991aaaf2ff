#pragma once

#include <QDialog>

#include <array>

class QLineEdit;

namespace marlinde {

class ZApp;

// The standard extension list as seven fields, one per category. OK checks
// every extension (InvalidExtension at the bad character,
// ExtensionUsedEarlier at an extension used earlier) and stores the new list.
class ZStandardExtensionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZStandardExtensionsDialog(ZApp& app, QWidget* parent = nullptr);
    void accept() override;

    // The fields' control ids in category order.
    static constexpr std::array<int, 7> kFieldIds = {1011, 1075, 1008, 1076, 1010, 1077, 1020};

private:
    ZApp& app_;
    std::array<QLineEdit*, 7> fields_{};
};

} // namespace marlinde
