#pragma once

#include <QDialog>

class QTreeWidget;

namespace marlinde {

class ZApp;

// One row per standard extension with its display name ("UNNAMED" when it
// has none); Update... (or a double click) asks the category dialog for the
// extension with its category fixed and shows the new name in the same row.
class ZExtensionAttributesDialog : public QDialog {
    Q_OBJECT
public:
    explicit ZExtensionAttributesDialog(ZApp& app, QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }
    void Update();

private:
    QString NameOf(const QString& extension) const;

    ZApp& app_;
    QTreeWidget* list_;
};

} // namespace marlinde
