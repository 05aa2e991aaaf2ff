#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace marlinde {

class UserPrompts;
class ZSourceFile;

// The bar at the bottom of an editing window that chooses the pages to
// print: automatic (the changed pages) or a manual page range typed in its
// edit box. A typed range is committed when Enter is pressed, when the box
// loses the focus, and before every action that needs it (ValidateRange);
// a range in error keeps its text and the caret on the error, and every such
// action is refused until it is corrected.
class ZPageRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit ZPageRangeBar(UserPrompts& prompts, QWidget* parent = nullptr);

    // The file of the window's view; the mode follows its print selection.
    void SetFile(ZSourceFile* file);
    // Where the focus goes when a range is committed.
    void SetView(QWidget* view) { view_ = view; }
    QPushButton* modeButton() const { return mode_; }
    QLineEdit* editBox() const { return edit_; }

    bool IsAuto() const { return automatic_; }
    // An edit always ends a manual page range (an uncommitted one too).
    void SwitchToAuto();
    // Shows the mode and the file's selection in it; with `focusView` the
    // focus goes to the view, else to the edit box.
    void Refresh(bool focusView = true);
    // True when no typed range waits or the typed range was accepted (it is
    // then the file's manual selection); false, after its message, with the
    // caret on the error.
    bool ValidateRange();
    // A manual range is being typed (the window's editing keys wait).
    bool RangeEditing() const { return editing_; }
    // The typed range was rejected and has not been committed since.
    bool RangeRejected() const { return editing_ && rejected_; }
    // The edit box shows pages: its text is neither empty nor "(0)" (Print
    // asks this).
    bool ShowsSelection() const;

signals:
    // The file's pages to print may have changed (the overview shows them).
    void selectionShown();
    // RangeEditing() changed.
    void rangeEditingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ToggleMode();
    void EnterEditBox();
    void SetEditing(bool on);

    UserPrompts& prompts_;
    ZSourceFile* file_ = nullptr;
    QWidget* view_ = nullptr;
    QPushButton* mode_;
    QLineEdit* edit_;
    bool automatic_ = true;
    bool editing_ = false;  // the box holds a range not yet committed
    bool keepText_ = false; // the next refresh leaves the (rejected) text alone
    int errorAt_ = -1;      // the caret's place in a rejected range, until it is edited
    bool rejected_ = false; // the range was rejected and none has been committed since
};

} // namespace marlinde
