/*
 * Edits a copy of the house style and keeps a sample page in step with it. Check boxes and the
 * font chooser change choice_ and go through Redraw, which measures the printer again and repaints
 * the sample; the two typed numbers are read only in accept, which checks them against the
 * capacities of the last Redraw. RunPageSetup connects the dialog to PageSetupCommand, and one
 * overload swaps in the printer's measuring device. The helpers at the top limit the Qt font
 * chooser to faces and sizes the house style takes.
 */
#include "dialogs/ZHouseStyleDialog.h"

#include "app/UserPrompts.h"
#include "device/CairoPrinterSource.h"
#include "dialogs/DialogIntegers.h"
#include "dialogs/ZHouseSampleWidget.h"
#include "print/PrintDevice.h"
#include "session/PageSetupCommand.h"
#include "session/ZApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace marlinde {

namespace {

// Whether a face has every printable character of Latin-1, in which sources
// are shown and printed when they are not UTF-8 (symbol faces map a few
// letters, not all of them).
bool HasLatin1(const QString& family) {
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    // A face that yields no raw font counts as lacking the characters, so the chooser turns it
    // down.
    if (!raw.isValid())
        return false;
    // 0x7F to 0x9F are control codes without glyphs and are skipped; one missing character among
    // the rest rejects the face.
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if ((c < 0x7F || c >= 0xA0) && !raw.supportsCharacter(QChar(c)))
            return false;
    return true;
}

// The font chooser keeps to printer faces of the Latin writing system and a
// range of sizes (Qt's own options keep the text to fixed pitch): a size
// outside it is brought to the nearest allowed one, a face without Latin-1
// goes back to the face it opened with, and the chooser stays open to show it.
class SizedFontDialog : public QFontDialog {
public:
    SizedFontDialog(const QFont& initial, int minPoints, int maxPoints, FontDialogOptions options,
                    QWidget* parent)
        : QFontDialog(parent), initial_(initial), min_(minPoints), max_(maxPoints) {
        // The findChild below needs the chooser built from Qt widgets, which a native dialog would
        // not give.
        setOptions(options | QFontDialog::DontUseNativeDialog);
        // The chooser's one combo box is its writing system: held at Latin.
        if (auto* systems = findChild<QComboBox*>()) {
            const int latin =
                systems->findText(QFontDatabase::writingSystemName(QFontDatabase::Latin));
            if (latin >= 0) {
                systems->setCurrentIndex(latin);
                // setCurrentIndex does not emit activated, the signal for a choice by the user, so
                // it is sent by hand to make the chooser filter its families.
                emit systems->activated(latin);
            }
            systems->setEnabled(false);
        }
        // Set after the writing system, since filtering the family list can change the selected
        // face.
        setCurrentFont(initial);
    }

    // Face and size are checked in turn, and each correction returns without closing, so a font
    // wrong in both needs a further OK for each. With a range of 8 to 14, a size of 20 becomes 14
    // and is shown, and the next OK accepts it.
    void accept() override {
        QFont font = currentFont();
        const QString family = font.family();
        if (!HasLatin1(family)) {
            font.setFamily(initial_.family());
            setCurrentFont(font);
            return;
        }
        const double size = font.pointSizeF();
        if (size < min_ || size > max_) {
            font.setPointSizeF(std::clamp<double>(size, min_, max_));
            setCurrentFont(font);
            return;
        }
        QFontDialog::accept();
    }

private:
    QFont initial_;
    int min_;
    int max_;
};

// The face a stored name prints in: fontconfig's answer for it (a profile's
// "Courier New" is Liberation Mono here). The chooser lists only real faces,
// so it opens on this one rather than on a guess of its own.
QString ResolvedFace(const std::string& face) {
    return QFontInfo(QFont(QString::fromStdString(face))).family();
}

// A stored font as the chooser shows it, its size held in the chooser's range
// whatever the profile said.
QFont ChooserFont(const StoredFont& stored, int minPoints, int maxPoints) {
    QFont font(ResolvedFace(stored.face));
    // Stored heights are twentieths of a point: 200 gives 10 points. With a range of 5 to 8 that
    // is then held at 8.
    font.setPointSizeF(std::clamp(stored.height / 20.0, double(minPoints), double(maxPoints)));
    // QFont takes weights from 1 to 1000, so a stored value outside that, such as 0, is brought
    // inside before the cast.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(stored.weight, 1, 1000)));
    font.setItalic(stored.italic);
    return font;
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // A QPushButton in a dialog is auto-default unless told otherwise, and would take over the
    // Enter key from OK while it has the focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The printer and the prompts are held by reference and must outlive the dialog; the choice is
// copied. Every widget has to exist before ShowValues runs at the end, because that fills the
// fields and draws the sample.
ZHouseStyleDialog::ZHouseStyleDialog(const HouseStyleChoice& choice, PrintDevice& printer,
                                     UserPrompts& prompts, QWidget* parent)
    : QDialog(parent), choice_(choice), printer_(printer), prompts_(prompts) {
    setObjectName("dlg118");
    setWindowTitle("House Style for Printing");

    lineWidth_ = NewIntegerField(choice_.lineWidth, "ctl1062", this);
    linesPerPage_ = NewIntegerField(choice_.linesPerPage, "ctl1063", this);
    auto* numbers = new QFormLayout;
    numbers->addRow("&Line width", lineWidth_);
    numbers->addRow("Lines per &page", linesPerPage_);

    highlight_ = new QCheckBox("Hi&ghlight functions etc", this);
    highlight_->setObjectName("ctl1061");
    italics_ = new QCheckBox("Use &italics for comments", this);
    italics_->setObjectName("ctl1059");
    // Connected to clicked, which setChecked does not emit, so ShowValues can set both boxes
    // without a redraw for each.
    connect(highlight_, &QCheckBox::clicked, this, [this](bool on) {
        choice_.highlight = on;
        Redraw();
    });
    connect(italics_, &QCheckBox::clicked, this, [this](bool on) {
        choice_.italics = on;
        Redraw();
    });

    auto* fonts = new QGroupBox("Fonts", this);
    auto* fontButtons = new QHBoxLayout(fonts);
    const struct {
        const char* text;
        const char* name;
        FontButton which;
    } kFontButtons[] = {{"&Header...", "ctl1166", FontButton::Header},
                        {"&Text...", "ctl1167", FontButton::Text},
                        {"&Footer...", "ctl1168", FontButton::Footer}};
    for (const auto& b : kFontButtons) {
        QPushButton* button = Button(b.text, b.name, fonts);
        // The button's kind is captured by value, as the table and the loop variable are gone by
        // the time it is clicked.
        connect(button, &QPushButton::clicked, this,
                [this, which = b.which] { ChooseFont(which); });
        fontButtons->addWidget(button);
    }

    auto* sampleGroup = new QGroupBox("Sample page layout", this);
    sample_ = new ZHouseSampleWidget(sampleGroup);
    sample_->setObjectName("ctl1169");
    auto* sampleLayout = new QVBoxLayout(sampleGroup);
    sampleLayout->addWidget(sample_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("ctl2");
    QPushButton* reset = Button("&Reset", "ctl1170", this);
    buttons->addButton(reset, QDialogButtonBox::ResetRole);
    connect(reset, &QPushButton::clicked, this, &ZHouseStyleDialog::Reset);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(numbers);
    left->addWidget(highlight_);
    left->addWidget(italics_);
    left->addStretch(1);
    top->addLayout(left);
    top->addWidget(fonts, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(sampleGroup, 1);
    layout->addWidget(buttons);

    ShowValues();
    lineWidth_->selectAll();
    lineWidth_->setFocus();
}

// Copies choice_ into the widgets, replacing whatever was typed in the number fields.
void ZHouseStyleDialog::ShowValues() {
    lineWidth_->setText(QString::number(choice_.lineWidth));
    linesPerPage_->setText(QString::number(choice_.linesPerPage));
    highlight_->setChecked(choice_.highlight);
    italics_->setChecked(choice_.italics);
    Redraw();
}

// Capacities depend on the fonts, and accept judges the style by the stored result, so a change to
// choice_.fonts must be followed by this call.
void ZHouseStyleDialog::Redraw() {
    capacities_ = ComputeCapacities(printer_, choice_.fonts);
    sample_->Show(choice_, capacities_);
}

// Replaces the dialog's copy only; the caller's style stays as it is until OK, and Cancel still
// drops the reset.
void ZHouseStyleDialog::Reset() {
    choice_ = ResetHouseStyleChoice();
    ShowValues();
}

void ZHouseStyleDialog::ChooseFont(FontButton button) {
    const bool text = button == FontButton::Text;
    // Text may be 8 to 14 points, header and footer 5 to 8.
    const int low = text ? 8 : 5;
    const int high = text ? 14 : 8;
    const StoredFont& current = button == FontButton::Header ? choice_.fonts.header
                                : text                       ? choice_.fonts.text
                                                             : choice_.fonts.footer;
    const QFontDialog::FontDialogOptions options =
        text ? QFontDialog::MonospacedFonts : QFontDialog::FontDialogOptions();
    // Kept for the comparison after the chooser closes. It holds the resolved face and the clamped
    // size, so a stored value that had to be adjusted does not count as a change by the user.
    const QFont opened = ChooserFont(current, low, high);
    SizedFontDialog chooser(opened, low, high, options, this);
    chooser.setObjectName("dlgFont");
    if (chooser.exec() != QDialog::Accepted)
        return;
    const QFont chosen = chooser.selectedFont();
    // Confirmed as it opened, the face keeps its stored name.
    const bool untouched = chosen.family() == opened.family() &&
                           chosen.pointSizeF() == opened.pointSizeF() &&
                           chosen.weight() == opened.weight() && chosen.italic() == opened.italic();
    // A profile face that resolves to another family would otherwise be overwritten by a plain OK.
    // Any change, even of size alone, takes the chooser's family instead. The name is a copy
    // because current refers into choice_, which is passed on below.
    const std::string face = untouched ? current.face : chosen.family().toStdString();
    // Sizes go on in tenths of a point, rounded: 9.5 points is 95.
    const int tenths = qRound(chosen.pointSizeF() * 10);
    const int weight = static_cast<int>(chosen.weight());
    switch (button) {
    case FontButton::Header:
        ChooseHeaderFont(choice_, face, tenths, weight, chosen.italic());
        break;
    case FontButton::Text:
        // The text font takes no weight or italic from the chooser, unlike the header and the
        // footer.
        ChooseTextFont(choice_, face, tenths);
        break;
    case FontButton::Footer:
        ChooseFooterFont(choice_, face, tenths, weight, chosen.italic());
        break;
    }
    Redraw();
}

// Both numbers are read into locals first, so one that is refused leaves choice_ as it was and the
// dialog open. The second field is not read when the first fails.
void ZHouseStyleDialog::accept() {
    int lineWidth = 0;
    int linesPerPage = 0;
    if (!ReadDialogInteger(lineWidth_, kMinLineWidth, kMaxLineWidth, prompts_, lineWidth) ||
        !ReadDialogInteger(linesPerPage_, kMinLinesPerPage, kMaxLinesPerPage, prompts_,
                           linesPerPage))
        return;
    choice_.lineWidth = lineWidth;
    choice_.linesPerPage = linesPerPage;
    choice_.highlight = highlight_->isChecked();
    choice_.italics = italics_->isChecked();
    // Zero means the style fits. Otherwise the result is a message id, which also decides the
    // field to return to: lines per page for TooManyLinesForFont, line width for the rest.
    if (const int refusal = CheckHouseStyle(choice_, capacities_); refusal != 0) {
        prompts_.Notify(MessageOf(refusal));
        (refusal == Id(MessageId::TooManyLinesForFont) ? linesPerPage_ : lineWidth_)->setFocus();
        return;
    }
    QDialog::accept();
}

int RunPageSetup(ZApp& app, PrinterSource& printer, QWidget* parent) {
    // The callback gives the dialog a copy and writes the result back only after OK; returning
    // false reports the cancel to PageSetupCommand.
    return PageSetupCommand(app, printer, [&](HouseStyleChoice& choice, PrintDevice& device) {
        ZHouseStyleDialog dialog(choice, device, app.prompts(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        choice = dialog.choice();
        return true;
    });
}

int RunPageSetup(ZApp& app, CairoPrinterSource& printer, QWidget* parent) {
    // An adapter that answers the request for a printer context with the source's measuring
    // context. It lives on this stack frame, which is enough because the dialog is modal and the
    // call below returns only when the setup is done.
    struct Measuring : PrinterSource {
        CairoPrinterSource& run;
        explicit Measuring(CairoPrinterSource& source) : run(source) {}
        int PrinterDeviceContext(std::unique_ptr<PrintDevice>& device) override {
            return run.MeasuringDeviceContext(device);
        }
    } measuring(printer);
    return RunPageSetup(app, static_cast<PrinterSource&>(measuring), parent);
}

} // namespace marlinde
