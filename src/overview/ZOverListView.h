#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QString>

#include <functional>
#include <vector>

namespace marlinde {

// One line of an overview list: its icon of the status strip, its text and,
// in the schedule list, the text of its second column.
struct OverListItem {
    QString text;
    int icon = 0;
    QString second;
};

// The lines of an overview list, replaced in one step.
class OverListModel : public QAbstractListModel {
public:
    enum Role { IconRole = Qt::UserRole + 1, SecondRole };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(items_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;

    void SetItems(std::vector<OverListItem> items);
    void SetItem(int row, OverListItem item);
    void RemoveRow(int row);
    const OverListItem& Item(int row) const { return items_[static_cast<std::size_t>(row)]; }

private:
    std::vector<OverListItem> items_;
};

// One of the overview's two owner-drawn lists: the file list (several
// columns that flow top to bottom, horizontal scrolling, selection by
// clicking) or the schedule list (one column, single selection). The
// overview decides what keys and clicks do; the list's own key handling is
// not used.
class ZOverListView : public QListView {
    Q_OBJECT
public:
    enum class Kind { Files, Schedule };
    ZOverListView(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    OverListModel& lines() { return model_; }
    int Count() const { return model_.rowCount(); }

    // The list's font (the house style's Small font); sets the line height.
    void SetListFont(const QFont& font);
    int ItemHeight() const { return itemHeight_; }
    int IconSide() const { return iconSide_; }
    // File list: the pixel width of a column.
    void SetColumnWidth(int width);
    int ColumnWidth() const { return columnWidth_; }
    // Schedule list: where the second column starts.
    void SetSecondColumn(int x) { secondColumn_ = x; }
    int SecondColumn() const { return secondColumn_; }

    // Lines that fit in one column of the visible area (at least 1).
    int ItemsPerColumn() const;
    // File list: lines in the visible columns (whole columns only, at least
    // one column); schedule list: lines per page.
    int VisibleItems() const;
    // The first visible line, and scrolling so that `row` is it (the file
    // list scrolls by whole columns).
    int TopIndex() const;
    void SetTopIndex(int row);

    bool IsSelected(int row) const;
    void SetSelected(int row, bool on);
    std::vector<int> SelectedRows() const;
    void ClearSelection();
    // The line under a point of the viewport, or -1 between lines.
    int RowAt(const QPoint& viewportPos) const;

    // What the overview does with a key (true when it used it).
    std::function<bool(QKeyEvent*)> onKey;
    // After a mouse press has changed the selection.
    std::function<void(int row)> onClicked;
    std::function<void(int row)> onDoubleClicked;
    // A right click: the line under the mouse (or -1) and the screen position.
    std::function<void(int row, const QPoint& globalPos)> onContextMenu;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void UpdateGeometryOfItems();

    Kind kind_;
    OverListModel model_;
    int itemHeight_ = 16;
    int iconSide_ = 16;
    int columnWidth_ = 100;
    int secondColumn_ = 100;
};

} // namespace marlinde
