/*
 * Draws a description and a page field in the room a tool bar leaves to the right of its buttons.
 * Text, font, size and button changes lead to Relayout, which gathers the pixel figures and passes
 * them to Layout, a function of plain numbers. The result is kept in layout_, which painting and
 * both help paths read. Whatever changes the description's width, the font or the buttons must
 * therefore run Relayout before the next paint.
 */
#include "shell/ZDisplayBar.h"

#include "app/Messages.h"

#include <QActionEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTimer>
#include <QWhatsThis>
#include <qdrawutil.h>

#include <algorithm>

namespace marlinde {

ZDisplayBar::ZDisplayBar(QWidget* parent) : QToolBar(parent) {
    setObjectName("ctl59392");
    setMovable(false);
    setFloatable(false);
    SetBarFont(font());
}

void ZDisplayBar::SetBarFont(const QFont& font) {
    barFont_ = font;
    const QFontMetrics metrics(barFont_);
    descriptionMinWidth_ = metrics.horizontalAdvance(QStringLiteral("00x00")) + 4;
    pageFieldWidth_ =
        metrics.horizontalAdvance(QString::fromUtf8(CommandPrompt(kPageFieldCommand))) + 4;
    Relayout();
    update();
}

void ZDisplayBar::SetDescription(const QString& text) {
    description_ = text.left(kMaxDescription);
    Relayout();
    update();
}

void ZDisplayBar::SetPageText(const QString& text) {
    const QString cut = text.left(kMaxPageText);
    // The frame's command update sends this whenever the event loop goes idle, so an unchanged
    // text must not cause a redraw, which would wake the loop again. No new layout is needed, as
    // the field's width comes from the prompt of its command and not from this text.
    if (cut == pageText_)
        return;
    pageText_ = cut;
    if (layout_.showPage)
        update(layout_.page);
}

void ZDisplayBar::SetPageFieldConsidered(bool considered) {
    if (considered == pageConsidered_)
        return;
    pageConsidered_ = considered;
    Relayout();
    update();
}

// Places both texts against the right end. With freeLeft 200, freeRight 600, textWidth 100,
// minWidth 40 and a considered page field 80 wide, left is 600 - 100 - 4 - 80 = 416. The page
// field then takes 520 to 599 and the description 416 to 519, which is 104 wide: the text exactly,
// once 2 pixels come off each side.
ZDisplayBar::LayoutResult ZDisplayBar::Layout(const LayoutInput& in) {
    LayoutResult out;
    if (in.freeRight - in.freeLeft < in.minWidth)
        return out;
    int left = in.freeRight - in.textWidth - 4 - (in.pageConsidered ? in.pageWidth : 0);
    left = std::max(left, in.freeLeft);
    QRect description(QPoint(left, in.top), QPoint(in.freeRight - 1, in.bottom - 1));
    out.area = description;
    if (in.pageConsidered) {
        QRect page = description;
        page.setLeft(description.right() + 1 - in.pageWidth);
        // A page field wider than the whole area shows neither text; the fresh result also drops
        // the area set above.
        if (page.left() < description.left())
            return LayoutResult{};
        description.setRight(page.left() - 1);
        out.page = page.adjusted(2, 1, -2, -1);
        out.showPage = true;
    }
    // A description below the minimum width is left out while the page field stays. An empty text
    // gets only 4 pixels.
    if (description.width() >= in.minWidth) {
        out.description = description.adjusted(2, 1, -2, -1);
        out.showDescription = true;
    } else if (description.width() <= 0) {
        description.setWidth(1);
        out.description = description;
    }
    return out;
}

int ZDisplayBar::FreeLeft() const {
    // The buttons' right edge; a button pushed into the overflow menu means
    // there is no room at all.
    int right = contentsRect().left();
    for (QAction* action : actions()) {
        QWidget* w = widgetForAction(action);
        if (!w || !action->isVisible())
            continue;
        // Before the bar is shown its buttons are not visible either, so a hidden one means
        // overflow only once the bar itself is visible. Returning the full width leaves Layout
        // less than its minimum.
        if (!w->isVisible() && isVisible())
            return width();
        right = std::max(right, w->geometry().right() + 1);
    }
    return right;
}

void ZDisplayBar::Relayout() {
    LayoutInput in;
    const QRect client = contentsRect();
    in.freeLeft = FreeLeft();
    // The bar's right border: a little room before the window's edge.
    in.freeRight = client.right() + 1 - 4;
    // As high as the buttons.
    in.top = client.top() + 1;
    in.bottom = client.bottom();
    for (QAction* action : actions()) {
        if (QWidget* w = widgetForAction(action); w && !action->isSeparator()) {
            in.top = w->geometry().top();
            // LayoutInput's bottom is exclusive, while QRect::bottom() is the last row inside.
            in.bottom = w->geometry().bottom() + 1;
            break;
        }
    }
    in.textWidth = QFontMetrics(barFont_).horizontalAdvance(description_);
    in.minWidth = descriptionMinWidth_;
    in.pageWidth = pageFieldWidth_;
    in.pageConsidered = pageConsidered_;
    layout_ = Layout(in);
}

void ZDisplayBar::resizeEvent(QResizeEvent* event) {
    QToolBar::resizeEvent(event);
    // The buttons are placed by the tool bar's layout, which runs after this.
    QTimer::singleShot(0, this, [this] {
        Relayout();
        update();
    });
    // Laid out at once as well, so that a paint before the timer fires does not use the old width.
    Relayout();
}

void ZDisplayBar::actionEvent(QActionEvent* event) {
    QToolBar::actionEvent(event);
    QTimer::singleShot(0, this, [this] {
        Relayout();
        update();
    });
}

void ZDisplayBar::paintEvent(QPaintEvent* event) {
    QToolBar::paintEvent(event);
    if (!layout_.showDescription && !layout_.showPage)
        return;
    if (!event->rect().intersects(layout_.area))
        return;
    QPainter p(this);
    // Sunken: shadow on the top and left edges, highlight on the others.
    qDrawShadePanel(&p, layout_.area, palette(), true, 1);
    p.setFont(barFont_);
    p.setPen(palette().color(QPalette::WindowText));
    p.setBackgroundMode(Qt::TransparentMode);
    if (layout_.showDescription) {
        p.save();
        p.setClipRect(layout_.description);
        p.drawText(layout_.description, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                   description_);
        p.restore();
    }
    if (layout_.showPage) {
        p.save();
        p.setClipRect(layout_.page);
        p.drawText(layout_.page, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine, pageText_);
        p.restore();
    }
}

int ZDisplayBar::HelpHitTest(const QPoint& point) const {
    if ((layout_.showDescription || layout_.showPage) && layout_.area.contains(point))
        return CommandHelpContext(kPageFieldCommand);
    const QAction* action = actionAt(point);
    if (action == nullptr || !action->objectName().startsWith(QStringLiteral("cmd")))
        return 0;
    bool number = false;
    // The name cmd57607 gives 57607; a name without a number after the prefix gives 0.
    const int id = action->objectName().mid(3).toInt(&number);
    return number ? CommandHelpContext(id) : 0;
}

bool ZDisplayBar::event(QEvent* event) {
    // The frame's event filter sees these events first, so this answers where that found no topic.
    // A query only learns that help exists here.
    if (event->type() == QEvent::WhatsThis || event->type() == QEvent::QueryWhatsThis) {
        auto* help = static_cast<QHelpEvent*>(event);
        if ((layout_.showDescription || layout_.showPage) && layout_.area.contains(help->pos())) {
            if (event->type() == QEvent::WhatsThis)
                QWhatsThis::showText(help->globalPos(),
                                     QString::fromUtf8(CommandPrompt(kPageFieldCommand)), this);
            return true;
        }
    }
    return QToolBar::event(event);
}

} // namespace marlinde
