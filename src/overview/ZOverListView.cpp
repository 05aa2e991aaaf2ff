/*
 * Draws and drives two kinds of list over one flat row model: files wrapped into columns that
 * scroll sideways, and a one-column schedule that scrolls down. The font and column width setters
 * fix the item sizes, which the delegate, the grid and the scroll arithmetic share, and then renew
 * the layout. Keys and mouse actions are handed to optional callbacks, with the row where there is
 * one.
 */
#include "overview/ZOverListView.h"

#include "overview/QtStatusIcons.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace marlinde {

namespace {

// Draws a line: the icon at the left edge, the text 4 pixels to its right
// and, in the schedule list, the second column; a selected line in the
// highlight colours.
class OverLineDelegate : public QStyledItemDelegate {
public:
    explicit OverLineDelegate(ZOverListView& list) : QStyledItemDelegate(&list), list_(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The view uses one painter for many items, so the font and pen set below must not leak
        // into the next.
        painter->save();
        const QPalette& palette = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected)
            painter->fillRect(option.rect, palette.brush(QPalette::Highlight));
        const QRect& r = option.rect;
        const int side = list_.IconSide();
        DrawStripIcon(*painter, QRect(r.left(), r.top() + (r.height() - side) / 2, side, side),
                      IconSet::Status, index.data(OverListModel::IconRole).toInt());
        painter->setFont(list_.font());
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const int textLeft = r.left() + side + 4;
        const QString second = index.data(OverListModel::SecondRole).toString();
        // The first text stops one pixel short of the second column. With left 0, side 16 and the
        // second column at 100, it runs from 20 to 99, 80 pixels wide; the + 1 below is there
        // because right() is the last pixel inside a rectangle. The max keeps the width positive
        // when the column starts further left.
        const int textRight =
            second.isEmpty() ? r.right() : std::max(textLeft, r.left() + list_.SecondColumn() - 1);
        painter->drawText(QRect(textLeft, r.top(), textRight - textLeft + 1, r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        if (!second.isEmpty())
            painter->drawText(QRect(r.left() + list_.SecondColumn(), r.top(),
                                    std::max(0, r.right() - r.left() - list_.SecondColumn() + 1),
                                    r.height()),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, second);
        if ((option.state & QStyle::State_HasFocus) && list_.hasFocus()) {
            painter->setPen(
                QPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1,
                     Qt::DotLine));
            // A one-pixel outline reaches one pixel past the rectangle's width and height, so it
            // is shrunk to stay inside the item.
            painter->drawRect(r.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {list_.kind() == ZOverListView::Kind::Files ? list_.ColumnWidth()
                                                           : list_.viewport()->width(),
                list_.ItemHeight()};
    }

private:
    ZOverListView& list_;
};

} // namespace

QVariant OverListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const OverListItem& item = Item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.text;
    case IconRole:
        return item.icon;
    case SecondRole:
        return item.second;
    default:
        // An empty value for other roles leaves the view to its defaults.
        return {};
    }
}

void OverListModel::SetItems(std::vector<OverListItem> items) {
    // A reset makes the view drop its selection and current item, so callers that want them kept
    // must set them again.
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
}

void OverListModel::RemoveRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    // The view must hear of the removal before the vector changes, so that it can shift its
    // selection and stored indexes.
    beginRemoveRows({}, row, row);
    items_.erase(items_.begin() + row);
    endRemoveRows();
}

void OverListModel::SetItem(int row, OverListItem item) {
    if (row < 0 || row >= rowCount())
        return;
    items_[static_cast<std::size_t>(row)] = std::move(item);
    const QModelIndex at = index(row);
    // The row count is unchanged, so a plain change notice is enough and the selection stays.
    emit dataChanged(at, at);
}

ZOverListView::ZOverListView(Kind kind, QWidget* parent) : QListView(parent), kind_(kind) {
    setModel(&model_);
    // A view does not own its delegate; the list is passed as its parent and frees it.
    setItemDelegate(new OverLineDelegate(*this));
    // This holds because sizeHint ignores the index: the view may measure one item and use that
    // size for all.
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setDragEnabled(false);
    setSpacing(0);
    setMovement(Static);
    setFlow(TopToBottom);
    setFocusPolicy(Qt::StrongFocus);
    // TopIndex and SetTopIndex convert scroll bar values as pixels, so both bars must scroll per
    // pixel.
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    if (kind == Kind::Files) {
        setWrapping(true);
        setResizeMode(Adjust);
        setSelectionMode(MultiSelection);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else {
        setWrapping(false);
        setSelectionMode(SingleSelection);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    UpdateGeometryOfItems();
}

void ZOverListView::SetListFont(const QFont& font) {
    setFont(font);
    const QFontMetrics metrics(font);
    // The icon grows with the font but not below 16: a font height of 14 gives icon 16 and item
    // 18, a height of 20 gives 20 and 22.
    iconSide_ = std::max(16, metrics.height());
    itemHeight_ = iconSide_ + 2;
    UpdateGeometryOfItems();
}

void ZOverListView::SetColumnWidth(int width) {
    columnWidth_ = std::max(1, width);
    UpdateGeometryOfItems();
}

void ZOverListView::UpdateGeometryOfItems() {
    // The schedule list has no grid and takes its size from the delegate's sizeHint.
    if (kind_ == Kind::Files)
        setGridSize(QSize(columnWidth_, itemHeight_));
    horizontalScrollBar()->setSingleStep(columnWidth_);
    verticalScrollBar()->setSingleStep(itemHeight_);
    scheduleDelayedItemsLayout();
}

int ZOverListView::ItemsPerColumn() const {
    // A partly visible row is not counted: height 100 with items of 18 gives 5. The result is at
    // least 1, so SetTopIndex can divide by it.
    return std::max(1, viewport()->height() / std::max(1, itemHeight_));
}

int ZOverListView::VisibleItems() const {
    if (kind_ == Kind::Schedule)
        return ItemsPerColumn();
    const int columns = std::max(1, viewport()->width() / std::max(1, columnWidth_));
    return columns * ItemsPerColumn();
}

int ZOverListView::TopIndex() const {
    if (kind_ == Kind::Schedule)
        return verticalScrollBar()->value() / std::max(1, itemHeight_);
    // Evaluated from left to right: value 450, columns of 200 and 5 items per column give column
    // 2, hence row 10.
    return horizontalScrollBar()->value() / std::max(1, columnWidth_) * ItemsPerColumn();
}

void ZOverListView::SetTopIndex(int row) {
    // A pending layout has to run first, since the scroll bar would clamp the new value to its old
    // range.
    const_cast<ZOverListView*>(this)->executeDelayedItemsLayout();
    row = std::clamp(row, 0, std::max(0, Count() - 1));
    if (kind_ == Kind::Schedule)
        verticalScrollBar()->setValue(row * itemHeight_);
    else
        horizontalScrollBar()->setValue(row / ItemsPerColumn() * columnWidth_);
}

bool ZOverListView::IsSelected(int row) const {
    return selectionModel()->isSelected(model_.index(row));
}

void ZOverListView::SetSelected(int row, bool on) {
    if (row < 0 || row >= Count())
        return;
    // Select only adds to the selection, so rows selected earlier stay selected, in the schedule
    // list too.
    selectionModel()->select(model_.index(row),
                             on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

std::vector<int> ZOverListView::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // The selection model gives its indexes in no promised order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ZOverListView::ClearSelection() {
    selectionModel()->clearSelection();
}

int ZOverListView::RowAt(const QPoint& viewportPos) const {
    const QModelIndex index = indexAt(viewportPos);
    return index.isValid() ? index.row() : -1;
}

void ZOverListView::keyPressEvent(QKeyEvent* event) {
    // Tab and Backtab still move the focus between the controls.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        QListView::keyPressEvent(event);
        return;
    }
    // The list's own key handling is bypassed: a key that the callback declines is left for the
    // parent widget.
    if (onKey && onKey(event))
        event->accept();
    else
        event->ignore();
}

void ZOverListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Other buttons stop here, so a right click leaves the selection as it is.
        event->accept();
        return;
    }
    // The base handler goes first, so onClicked finds the selection already updated.
    QListView::mousePressEvent(event);
    const int row = RowAt(event->position().toPoint());
    if (row >= 0 && onClicked)
        onClicked(row);
}

void ZOverListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The base handler is not called; the first press of the pair has already gone through
    // onClicked.
    const int row = RowAt(event->position().toPoint());
    if (row >= 0 && onDoubleClicked)
        onDoubleClicked(row);
}

void ZOverListView::contextMenuEvent(QContextMenuEvent* event) {
    if (onContextMenu)
        onContextMenu(RowAt(viewport()->mapFromGlobal(event->globalPos())), event->globalPos());
    event->accept();
}

} // namespace marlinde
