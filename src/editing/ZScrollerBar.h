#pragma once

#include <QScrollBar>
#include <QToolButton>
#include <QWidget>

#include <array>

namespace marlinde {

// The narrow bar at the right edge of an editing window: buttons for the
// first and the previous print page, the window's vertical scroll bar, and
// buttons for the next and the last print page. It is exactly one scroll bar
// wide; the scroll bar takes whatever height the four buttons leave. It
// decides nothing itself: the buttons' commands and the scroll bar's actions
// go to the window's view.
class ZScroller : public QWidget {
    Q_OBJECT
public:
    // The buttons' commands, from the top.
    static constexpr std::array<int, 4> kCommands = {32823, 32828, 32827, 32824};

    explicit ZScroller(QWidget* parent = nullptr);

    QScrollBar* scrollBar() const { return bar_; }
    QToolButton* button(int i) const { return buttons_.at(static_cast<std::size_t>(i)); }
    int buttonHeight() const { return buttonHeight_; }
    // The button (0 to 3) at height y, or -1 on the scroll bar or outside.
    int ButtonAt(int y) const;
    // The rectangle of button i (0 to 3) at the bar's present height.
    QRect ButtonRect(int i) const;
    // Wheel turns over the scroll bar go to the view, which scrolls by lines.
    void SetWheelTarget(QWidget* target) { wheelTarget_ = target; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A button was pressed: the command for the view.
    void command(int commandId);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Measure();
    void Place();

    std::array<QToolButton*, 4> buttons_{};
    QScrollBar* bar_;
    QWidget* wheelTarget_ = nullptr;
    int width_ = 16;
    int buttonHeight_ = 16;
};

} // namespace marlinde
