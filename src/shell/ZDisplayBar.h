#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QToolBar>

namespace marlinde {

// The main frame's tool bar: the buttons, then, in the space right of them, a
// description line (what the active window shows) and the page field (the
// active editing window's page).
class ZDisplayBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kMaxDescription = 100;
    static constexpr int kMaxPageText = 20;
    static constexpr int kPageFieldCommand = 32832;

    explicit ZDisplayBar(QWidget* parent = nullptr);

    // The bar font; measures the description's minimum width ("00x00") and
    // the page field's width (the prompt of command 32832) in it.
    void SetBarFont(const QFont& font);
    const QFont& barFont() const { return barFont_; }

    // Keeps the first 100 characters, lays the bar out again and redraws.
    void SetDescription(const QString& text);
    const QString& description() const { return description_; }
    // Keeps the first 20 characters; redraws only when they differ.
    void SetPageText(const QString& text);
    const QString& pageText() const { return pageText_; }
    // Whether the active window has a page field handler.
    void SetPageFieldConsidered(bool considered);

    // What the layout decided (for the help hit-test, painting and tests).
    bool showsDescription() const { return layout_.showDescription; }
    bool showsPageField() const { return layout_.showPage; }
    QRect descriptionRect() const { return layout_.description; }
    QRect pageRect() const { return layout_.page; }
    // Help hit-test at a point of the bar: the page field's command for the
    // area of the description and the page field, a button's command, or 0.
    int HelpHitTest(const QPoint& point) const;
    int descriptionMinWidth() const { return descriptionMinWidth_; }
    int pageFieldWidth() const { return pageFieldWidth_; }

    struct LayoutInput {
        int freeLeft = 0;  // right edge of the last button
        int freeRight = 0; // the bar's client width less its right border
        int top = 0;
        int bottom = 0; // exclusive
        int textWidth = 0;
        int minWidth = 60;
        int pageWidth = 0;
        bool pageConsidered = false;
    };
    struct LayoutResult {
        bool showDescription = false;
        bool showPage = false;
        QRect area; // both texts' shared area, framed as sunken
        QRect description;
        QRect page;
    };
    // The layout rule, on plain numbers.
    static LayoutResult Layout(const LayoutInput& input);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    void Relayout();
    int FreeLeft() const;

    QFont barFont_;
    QString description_;
    QString pageText_;
    bool pageConsidered_ = false;
    int descriptionMinWidth_ = 60;
    int pageFieldWidth_ = 0;
    LayoutResult layout_;
};

} // namespace marlinde
