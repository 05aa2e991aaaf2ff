#pragma once

#include <QPointer>
#include <QWidget>

namespace marlinde {

// The base of a view made from a dialog template (the directory overview's
// form): it carries the template's id, and keeps the focus where the user left
// it: the child control that had the focus when the view or the main window
// lost activation gets it back when the view receives the focus again.
class ZSizeView : public QWidget {
    Q_OBJECT
public:
    explicit ZSizeView(int templateId, QWidget* parent = nullptr);

    int templateId() const { return templateId_; }
    // The template's size in pixels, the size the form is laid out for.
    QSize sizeHint() const override;

    // The view stops being the active one: remember the focused control.
    void RememberFocus();
    QWidget* lastFocus() const { return lastFocus_; }

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int templateId_;
    QPointer<QWidget> lastFocus_;
};

} // namespace marlinde
