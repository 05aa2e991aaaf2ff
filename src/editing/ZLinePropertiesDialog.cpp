#include "editing/ZLinePropertiesDialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace marlinde {

namespace {

// The owner-drawn sample (control 1165): white, framed, one line of text.
class LineSample : public QWidget {
public:
    LineSample(const LineProperties& properties, const QFont& font, const QColor& colour)
        : properties_(properties), font_(font), colour_(colour) {
        setObjectName(QStringLiteral("ctl1165"));
        const QFontMetrics metrics(font_);
        setMinimumSize(metrics.averageCharWidth() * 40 + 4, metrics.height() + 4);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setFont(font_);
        const QFontMetrics metrics(font_);
        const int cell = std::max(1, metrics.averageCharWidth());
        const auto columns = static_cast<std::size_t>(std::max(0, (width() - 4) / cell));
        const int top = 2;
        const int baseline = top + metrics.ascent();
        painter.setPen(colour_);
        if (!properties_.IsPageBreak()) {
            const std::string text = SampleText(properties_, columns);
            painter.drawText(2, baseline, QString::fromUtf8(text.c_str()));
            return;
        }
        // A page-break line: the page number, the rule styled by its kind and
        // "<Title>" at the right for topics.
        const QString number = QString::fromStdString(properties_.lineText);
        painter.drawText(2, baseline, number);
        const std::size_t c = std::min<std::size_t>(columns, LineProperties::kMaxText);
        const std::size_t t = properties_.kind >= LineProperties::kTopic ? 7 : 0;
        QPen pen(colour_);
        pen.setWidth(properties_.kind == LineProperties::kGroupTopic ? 2 : 1);
        pen.setStyle(properties_.kind == LineProperties::kSoftPageBreak   ? Qt::DotLine
                     : properties_.kind == LineProperties::kHardPageBreak ? Qt::DashLine
                                                                          : Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const int ruleY = top + metrics.height() / 2;
        const int from = 2 + static_cast<int>(number.size()) * cell;
        const int to = 2 + static_cast<int>(c > t ? c - t : 0) * cell;
        if (to > from)
            painter.drawLine(from, ruleY, to, ruleY);
        if (t != 0) {
            painter.setPen(colour_);
            painter.drawText(to, baseline, QStringLiteral("<Title>"));
        }
    }

private:
    LineProperties properties_;
    QFont font_;
    QColor colour_;
};

} // namespace

ZLinePropertiesDialog::ZLinePropertiesDialog(const LineProperties& properties, const QFont& font,
                                             const QColor& headerColour, const QColor& textColour,
                                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("dlg163"));
    setWindowTitle(QString::fromStdString(properties.caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new LineSample(properties, font, properties.IsPageBreak() ? headerColour : textColour));
    auto* explanation = new QPlainTextEdit(QString::fromStdString(properties.explanation));
    explanation->setObjectName(QStringLiteral("ctl1120"));
    explanation->setReadOnly(true);
    explanation->setMinimumHeight(fontMetrics().height() * 6);
    layout->addWidget(explanation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ctl1"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

} // namespace marlinde
