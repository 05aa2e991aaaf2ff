/*
 * Shows a drawn sample of one display line above a read-only explanation and an OK button. The
 * dialog's constructor passes the properties and the painter to the sample widget, which builds a
 * DisplayLine from them on each paint and lets the painter draw it into as many whole cells as
 * fit. The caption and explanation are taken from the same properties.
 */
#include "editing/ZLinePropertiesDialog.h"

#include "editing/QtLinePainter.h"

#include <QDialogButtonBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace marlinde {

namespace {

// The owner-drawn sample (control 1165): white, framed, one display line
// drawn by the view's line painter, at most 40 cells wide.
class LineSample : public QWidget {
public:
    // The properties and the painter are held as copies, so later paints don't depend on the
    // caller's objects.
    LineSample(const LineProperties& properties, const QtLinePainter& painter)
        : properties_(properties), painter_(painter) {
        setObjectName(QStringLiteral("ctl1165"));
        // Room for the full text plus the margin on both sides: 40 cells of 8 pixels need 320 + 4
        // = 324 pixels.
        setMinimumSize(painter_.characterWidth() * static_cast<int>(LineProperties::kMaxText) +
                           2 * kMargin,
                       painter_.lineHeight() + 2 * kMargin);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The display line the sample shows in `columns` cells: a text or index
    // line as its sample text, a page-break line with "<Title>" for topics.
    DisplayLine Line(std::size_t columns) const {
        DisplayLine line;
        line.drawKind = 0;
        if (!properties_.IsPageBreak()) {
            line.segments = {SampleText(properties_, columns)};
            return line;
        }
        line.drawKind = 3;
        line.page = properties_.page;
        line.pageBreakKind = properties_.kind;
        // The kinds are compared by order, so kTopic and every higher kind get the placeholder
        // title, while lower kinds have no segments.
        if (properties_.kind >= LineProperties::kTopic)
            line.segments = {"<Title>"};
        return line;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so
        // without the -1 its right and bottom edges would be clipped.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        // Partial cells are dropped: 324 pixels at 8 per cell give 40 cells, 323 give 39. The
        // lower bound of zero matters because a negative count would become huge in the unsigned
        // cast below.
        const int cells = std::max(0, (width() - 2 * kMargin) / painter_.characterWidth());
        const auto columns =
            std::min<std::size_t>(static_cast<std::size_t>(cells), LineProperties::kMaxText);
        QtLinePainter::Place place;
        place.left = kMargin;
        place.top = kMargin;
        place.lineWidth = static_cast<int>(columns);
        place.indexWidth = static_cast<int>(columns);
        painter_.Draw(painter, Line(columns), false, place);
    }

private:
    static constexpr int kMargin = 2; // inside the frame
    LineProperties properties_;
    QtLinePainter painter_;
};

} // namespace

ZLinePropertiesDialog::ZLinePropertiesDialog(const LineProperties& properties,
                                             const QtLinePainter& painter, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dlg163"));
    setWindowTitle(QString::fromStdString(properties.caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new LineSample(properties, painter));
    auto* explanation = new QPlainTextEdit(QString::fromStdString(properties.explanation));
    explanation->setObjectName(QStringLiteral("ctl1120"));
    explanation->setReadOnly(true);
    explanation->setMinimumHeight(fontMetrics().height() * 6);
    layout->addWidget(explanation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Set after the button has joined the dialog; otherwise the read-only text, which comes
    // earlier in the tab order, could take the initial focus.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

} // namespace marlinde
