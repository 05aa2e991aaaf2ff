#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace marlinde {

// The bar at the top of an editing window in which a page break's title is
// typed: OK (the default), the edit box and Cancel. Hidden except while a
// title is edited.
class ZTitleBar : public QWidget {
    Q_OBJECT
public:
    explicit ZTitleBar(QWidget* parent = nullptr);

    QLineEdit* editBox() const { return edit_; }
    QString Title() const;
    // Shows the bar with `title`, the caret after its last character.
    void Open(const QString& title);
    // Puts the caret at `position` and the focus in the edit box.
    void PlaceCaret(int position);
    // A word clicked in the display goes in at the caret with the separators
    // the characters around it call for; in identifier mode the words become
    // a list ("Open(), Close").
    void InsertWord(QString word, bool identifierMode);

signals:
    void accepted();
    void cancelled();

private:
    QPushButton* ok_;
    QLineEdit* edit_;
    QPushButton* cancel_;
};

} // namespace marlinde
