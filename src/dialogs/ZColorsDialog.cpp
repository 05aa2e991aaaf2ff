/*
 * Lets the user give each of four display elements one of sixteen colours and see the result
 * before confirming. A click on a swatch puts its colour into the working array at the selected
 * list row, and the example is repainted from that array. Only OK writes the array to the profile
 * and to the application, so Cancel leaves both alone. List rows, working colours and profile keys
 * share one order and must be changed together.
 */
#include "dialogs/ZColorsDialog.h"

#include "dialogs/OkCancelButtons.h"
#include "editing/QtLinePainter.h"
#include "engine/PageBreak.h"
#include "engine/PageModel.h"
#include "session/ZApp.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>
#include <vector>

namespace marlinde {

namespace {

QColor ToQColor(Colour c) {
    return QColor(c.red, c.green, c.blue);
}

// One colour of the palette: a swatch in a frame; sunken once chosen.
class ZColorButton : public QAbstractButton {
public:
    ZColorButton(int label, Colour colour, QWidget* parent)
        : QAbstractButton(parent), colour_(colour) {
        setText(QString::number(label));
        setFocusPolicy(Qt::StrongFocus);
        setCheckable(true);
        // Exclusive among the buttons of the same parent, so checking one swatch releases the
        // previous one.
        setAutoExclusive(true);
    }
    QSize sizeHint() const override {
        const int side = fontMetrics().height() * 2;
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, palette().button());
        // The inset of 2 pixels leaves room at the edge for the focus frame.
        p.fillRect(r.adjusted(2, 2, -2, -2), ToQColor(colour_));
        p.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence -3
        // here against -2 in the fill: in a button 40 wide both cover 36 pixels.
        p.drawRect(r.adjusted(2, 2, -3, -3));
        if (isChecked()) { // pushed by a colour choice
            p.setPen(QPen(palette().color(QPalette::Dark), 2));
            // Dark lines along the top and left edges make the swatch look pressed in.
            p.drawLine(r.topLeft() + QPoint(3, 3), r.topRight() + QPoint(-3, 3));
            p.drawLine(r.topLeft() + QPoint(3, 3), r.bottomLeft() + QPoint(3, -3));
        }
        if (hasFocus()) {
            p.setPen(palette().color(QPalette::Highlight));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }

private:
    Colour colour_;
};

} // namespace

// The example of dialog 165: four display lines in the working colours, drawn
// by the editing view's own line painter on paper.
class ZColorExample : public QWidget {
public:
    // The four lines are built once here; later only the painter's colours change.
    ZColorExample(const ZApp& app, const std::array<Colour, 4>& colours, QWidget* parent)
        : QWidget(parent), painter_(app, colours, false) {
        setObjectName(QStringLiteral("ctl1164"));
        DisplayLine pageBreak;
        pageBreak.drawKind = 3;
        pageBreak.page = PageNumber(1, 0);
        pageBreak.pageBreakKind = kTopicBreak;
        pageBreak.segments = {"Page Break"};
        lines_.push_back(pageBreak);
        // The number is the line's draw kind. With the page break above, the lines follow the
        // order of the dialog's list.
        const std::pair<int, const char*> texts[3] = {
            {4, "Highlighted Function()"}, {0, "Normal text"}, {1, "// Comments "}};
        for (const auto& [kind, text] : texts) {
            DisplayLine line;
            line.drawKind = kind;
            line.segments = {text};
            lines_.push_back(line);
        }
    }
    // update only schedules the repaint, which then uses the colours just set.
    void SetColours(const std::array<Colour, 4>& colours) {
        painter_.SetColours(colours);
        update();
    }
    QSize sizeHint() const override {
        return {kColumns * painter_.characterWidth() + 2 * kMargin,
                static_cast<int>(lines_.size()) * painter_.lineHeight() + 2 * kMargin};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        // One pixel less, so that the right and bottom edges fall inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        QtLinePainter::Place place;
        place.left = kMargin;
        place.lineWidth = kColumns;
        place.indexWidth = kColumns;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            place.top = kMargin + static_cast<int>(i) * painter_.lineHeight();
            painter_.Draw(p, lines_[i], false, place);
        }
    }

private:
    static constexpr int kColumns = 22; // "Highlighted Function()"
    static constexpr int kMargin = 2;   // inside the frame, as the view has none
    QtLinePainter painter_;
    std::vector<DisplayLine> lines_;
};

// Position matters: an entry's index is the button's label, its place in the grid and the argument
// of Choose. The control ids do not ascend with it, as index 4 has id 1148, so the table must not
// be sorted by id.
const std::array<ZColorsDialog::PaletteEntry, 16>& ZColorsDialog::Palette() {
    static const std::array<PaletteEntry, 16> palette = {{
        {1147, {0, 0, 0}},
        {1150, {128, 0, 0}},
        {1151, {0, 128, 0}},
        {1152, {128, 128, 0}},
        {1148, {0, 0, 128}},
        {1153, {128, 0, 128}},
        {1154, {0, 128, 128}},
        {1155, {192, 192, 192}},
        {1149, {128, 128, 128}},
        {1156, {255, 0, 0}},
        {1157, {0, 255, 0}},
        {1158, {255, 255, 0}},
        {1159, {0, 0, 255}},
        {1160, {255, 0, 255}},
        {1161, {0, 255, 255}},
        {1162, {255, 255, 255}},
    }};
    return palette;
}

// The working colours start as a copy of the application's, in the order of the list rows.
ZColorsDialog::ZColorsDialog(ZApp& app, QWidget* parent)
    : QDialog(parent), app_(app), working_{app.headerColour(), app.boldColour(), app.textColour(),
                                           app.commentColour()},
      list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("dlg165"));
    setWindowTitle(QStringLiteral("Change Display Colors"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* label = new QLabel(QStringLiteral("Set colors for:"), this);
    list_->setObjectName(QStringLiteral("ctl1138"));
    list_->addItems({QStringLiteral("Page breaks"), QStringLiteral("Highlighting"),
                     QStringLiteral("Text"), QStringLiteral("Comments")});
    list_->setCurrentRow(0);
    // Room for four rows without scrolling: a row of 18 and a frame of 1 give 72 + 2 + 4 = 78. It
    // must follow addItems, since sizeHintForRow answers -1 for a row that does not exist.
    list_->setMaximumHeight(list_->sizeHintForRow(0) * 4 + 2 * list_->frameWidth() + 4);
    label->setBuddy(list_);
    left->addWidget(label);
    left->addWidget(list_);
    left->addStretch();
    row->addLayout(left);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 16; ++i) {
        auto* b = new ZColorButton(i, Palette()[i].colour, this);
        b->setObjectName(QStringLiteral("ctl%1").arg(Palette()[i].id));
        // `i` is captured by value, so each button keeps its own palette index after the loop.
        connect(b, &QAbstractButton::clicked, this, [this, i] { Choose(i); });
        // Fills row by row: entry 6 lands in row 1, column 2.
        grid->addWidget(b, i / 4, i % 4);
    }
    row->addLayout(grid);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("Example"), this));
    example_ = new ZColorExample(app, working_, this);
    layout->addWidget(example_);
    auto* buttons = MakeOkCancel(this);
    layout->addWidget(buttons);
}

// Recolours the selected element in the working array only. Selecting another row does not move
// the pressed look, which marks the swatch clicked last.
void ZColorsDialog::Choose(int label) {
    const int entry = list_->currentRow();
    // currentRow is -1 when the list has no current item; the check also keeps the index inside
    // the four working colours.
    if (entry < 0 || entry > 3)
        return;
    working_[entry] = Palette()[label].colour;
    example_->SetColours(working_);
}

void ZColorsDialog::accept() {
    const char* keys[4] = {"HeaderColor", "BoldColor", "TextColor", "CommentColor"};
    for (int i = 0; i < 4; ++i) {
        char text[16];
        // Stored as three decimal numbers, such as "128 0 0". Channels up to 255 need 11
        // characters and the terminator, which fit in 16.
        std::snprintf(text, sizeof text, "%d %d %d", working_[i].red, working_[i].green,
                      working_[i].blue);
        app_.WriteProfileString("Options", keys[i], text);
    }
    // All four colours are handed over together, after the profile is written and before the
    // dialog closes, so a caller finds them set when exec returns.
    app_.SetDisplayColours(working_);
    QDialog::accept();
}

} // namespace marlinde
