/*
 * Stacks two buttons, a vertical scroll bar and two more buttons, and reports button clicks as
 * command ids. Measure takes the width and button height from the style, and Place applies them to
 * the children. A style change needs both in that order, a resize only Place. ButtonRect and
 * ButtonAt share one geometry in opposite directions, so a change to one must be matched in the
 * other. Wheel events over the bar are passed to a separate target when one is set.
 */
#include "editing/ZScrollerBar.h"

#include "app/Messages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace marlinde {

namespace {

// Context help numbers of controls start here; the scroller answers its bar id.
constexpr int kControlHelpBase = 0x50000;
constexpr int kScrollerBarId = 104;

// A button of the scroller: the style's tool button panel with its picture
// drawn from a scalable image in the palette's button text colour, so that
// it is sharp at any pixel ratio and readable in dark themes too.
class ScrollerButton : public QToolButton {
public:
    ScrollerButton(const QString& image, QWidget* parent) : QToolButton(parent), renderer_(image) {
        // A click must not pull the keyboard focus away from the widget that has it.
        setFocusPolicy(Qt::NoFocus);
        setAutoRaise(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // With icon and text removed, the style draws just the panel; the picture is painted over
        // it below.
        option.icon = QIcon();
        option.text.clear();
        painter.drawComplexControl(QStyle::CC_ToolButton, option);

        // The images are 11 x 9; they keep that shape within the button.
        const qreal room = std::min((width() - 4) / 11.0, (height() - 4) / 9.0);
        // A 16 x 16 button gives min(12/11, 12/9), about 1.09. The upper limit stops growth at 22
        // x 18; the lower one keeps at least half size, even if that overruns a tiny button.
        const qreal scale = std::clamp(room, 0.5, 2.0);
        const QSizeF size(11 * scale, 9 * scale);
        const qreal ratio = devicePixelRatioF();
        // Allocated in device pixels: 11 x 9 at a ratio of 2 becomes 22 x 18. The ratio is set on
        // the image only after painting, so the inner painter works in raw pixels and image.rect()
        // covers all of it.
        QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return;
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            renderer_.render(&p);
            // SourceIn keeps the alpha already rendered and replaces the colour, so the picture
            // acts as a mask and its soft edges survive the recolouring.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(),
                       palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        }
        image.setDevicePixelRatio(ratio);
        QPointF at((width() - size.width()) / 2, (height() - size.height()) / 2);
        if (isDown())
            at += QPointF(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                          style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        // Rounding to whole coordinates avoids the blur that a centring offset of half a pixel
        // would cause.
        painter.drawImage(QPointF(std::round(at.x()), std::round(at.y())), image);
    }

private:
    QSvgRenderer renderer_;
};

} // namespace

ZScroller::ZScroller(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ctl%1").arg(kScrollerBarId));
    setProperty("helpContext", kControlHelpBase + kScrollerBarId);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const int id = kCommands.at(i);
        auto* button =
            new ScrollerButton(QStringLiteral(":/marlinde/icons/scroll%1.svg").arg(id), this);
        button->setObjectName(QStringLiteral("cmd%1").arg(id));
        if (const char* prompt = CommandPrompt(id)) {
            button->setToolTip(QString::fromUtf8(prompt));
            button->setStatusTip(QString::fromUtf8(prompt));
            button->setWhatsThis(QString::fromUtf8(prompt));
        }
        // The id is captured by value because the loop variable is gone by the time a click
        // arrives.
        connect(button, &QToolButton::clicked, this, [this, id] { emit command(id); });
        buttons_.at(i) = button;
    }
    bar_ = new QScrollBar(Qt::Vertical, this);
    bar_->setObjectName(QStringLiteral("ctl100"));
    bar_->setRange(0, 100);
    bar_->setSingleStep(1);
    bar_->setPageStep(10);
    bar_->installEventFilter(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Must come after the bar is created, since the style is asked about that widget.
    Measure();
}

// Leaves both width_ and buttonHeight_ at least 1, which ButtonAt relies on when it divides. A
// style without arrows reports no arrow height, and the buttons then become square.
void ZScroller::Measure() {
    width_ = std::max(1, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar_));
    // A button is as high as one arrow of a vertical scroll bar.
    QStyleOptionSlider option;
    option.initFrom(bar_);
    option.orientation = Qt::Vertical;
    // The trial bar is much longer than wide, 16 x 320 for example, so that the style has no cause
    // to shorten its arrows.
    option.rect = QRect(0, 0, width_, 20 * width_);
    option.minimum = 0;
    option.maximum = 100;
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, bar_);
    buttonHeight_ = arrow.height() > 0 ? arrow.height() : width_;
    setFixedWidth(width_);
    setMinimumHeight(4 * buttonHeight_);
    updateGeometry();
}

QSize ZScroller::sizeHint() const {
    return {width_, 8 * buttonHeight_};
}

QSize ZScroller::minimumSizeHint() const {
    return {width_, 4 * buttonHeight_};
}

// The first two buttons sit above the bar, the others below it. With height 200 and buttons of 16,
// the bar gets 136, so button 2 starts at 32 + 136 = 168.
QRect ZScroller::ButtonRect(int i) const {
    const int barHeight = std::max(0, height() - 4 * buttonHeight_);
    const int top = i < 2 ? i * buttonHeight_ : i * buttonHeight_ + barHeight;
    return {0, top, width_, buttonHeight_};
}

int ZScroller::ButtonAt(int y) const {
    const int barHeight = std::max(0, height() - 4 * buttonHeight_);
    if (y < 0)
        return -1;
    if (y < 2 * buttonHeight_)
        return y / buttonHeight_;
    if (y < 2 * buttonHeight_ + barHeight)
        return -1;
    // Taking out the bar's height closes the gap: with a bar of 136 and buttons of 16, y = 170
    // gives 34 / 16 = 2. Positions below the last button give 4 or more and return -1.
    const int i = (y - barHeight) / buttonHeight_;
    return i < 4 ? i : -1;
}

void ZScroller::Place() {
    for (int i = 0; i < 4; ++i)
        buttons_.at(static_cast<std::size_t>(i))->setGeometry(ButtonRect(i));
    const int barHeight = std::max(0, height() - 4 * buttonHeight_);
    bar_->setGeometry(0, 2 * buttonHeight_, width_, barHeight);
    // When the four buttons use up the height, the bar is hidden rather than left with an empty
    // rectangle.
    bar_->setVisible(barHeight > 0);
}

void ZScroller::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Place();
}

void ZScroller::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange) {
        Measure();
        // Called directly because a new button height need not change the widget's own size, and
        // then no resize event would follow.
        Place();
    }
    QWidget::changeEvent(event);
}

bool ZScroller::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar_ && event->type() == QEvent::Wheel && wheelTarget_ != nullptr) {
        QCoreApplication::sendEvent(wheelTarget_, event);
        // Returning true stops the bar from also scrolling itself. Without a target the event
        // takes its normal course.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace marlinde
