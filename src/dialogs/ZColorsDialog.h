#pragma once

#include "app/Colour.h"

#include <QDialog>

#include <array>

class QListWidget;

namespace marlinde {

class ZApp;
class ZColorExample;

// Change Display Colors: the four display colours, each picked from a palette
// of sixteen, with an example drawn in them. OK writes them to the profile
// and the application; Cancel changes nothing.
class ZColorsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZColorsDialog(ZApp& app, QWidget* parent = nullptr);

    // Palette buttons: control id and colour, by label 0-15.
    struct PaletteEntry {
        int id;
        Colour colour;
    };
    static const std::array<PaletteEntry, 16>& Palette();

    const std::array<Colour, 4>& working() const { return working_; }
    void accept() override;

private:
    void Choose(int label);

    ZApp& app_;
    std::array<Colour, 4> working_; // page breaks, highlighting, text, comments
    QListWidget* list_;
    ZColorExample* example_;
};

} // namespace marlinde
