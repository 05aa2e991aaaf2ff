#pragma once

#include "print/HouseStyle.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace marlinde {

class PrintDevice;
class PrinterSource;
class CairoPrinterSource;
class UserPrompts;
class ZApp;
class ZHouseSampleWidget;

// "House Style for Printing" (dialog 118): the line width, lines per page,
// the two switches and the five printing fonts, with a sample page showing
// what the printer holds with them. It edits a copy; OK refuses numbers out
// of range and a style the printer cannot hold, and leaves the dialog open.
class ZHouseStyleDialog : public QDialog {
    Q_OBJECT
public:
    // Which font a font button chooses.
    enum class FontButton { Header, Text, Footer };

    ZHouseStyleDialog(const HouseStyleChoice& choice, PrintDevice& printer, UserPrompts& prompts,
                      QWidget* parent = nullptr);

    // What OK accepted (the values on opening until then).
    const HouseStyleChoice& choice() const { return choice_; }
    // What the printer holds with the dialog's fonts, as the sample shows it.
    const HouseStyleCapacities& capacities() const { return capacities_; }
    ZHouseSampleWidget* sample() const { return sample_; }

    void accept() override;

    // The platform's font chooser for one of the buttons, opened over `current`:
    // printer fonts that exist, fixed pitch for the text, sizes in the
    // button's range; the result is applied to the dialog's copy.
    void ChooseFont(FontButton button);
    void Reset();

private:
    void ShowValues();
    void Redraw();

    HouseStyleChoice choice_;
    PrintDevice& printer_;
    UserPrompts& prompts_;
    HouseStyleCapacities capacities_;
    QLineEdit* lineWidth_ = nullptr;
    QLineEdit* linesPerPage_ = nullptr;
    QCheckBox* highlight_ = nullptr;
    QCheckBox* italics_ = nullptr;
    ZHouseSampleWidget* sample_ = nullptr;
};

// "P&age Setup...": the House Style dialog over the application's house
// style, measured against the run's printer (or its stand-in); returns 0 or
// the message shown.
int RunPageSetup(ZApp& app, PrinterSource& printer, QWidget* parent);
// The same over the run's Qt printer: with no printer at all the capacities
// are those of the PDF device printing falls back to.
int RunPageSetup(ZApp& app, CairoPrinterSource& printer, QWidget* parent);

} // namespace marlinde
