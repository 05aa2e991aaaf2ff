#pragma once

#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace marlinde {

struct CategoryRequest;
class UserPrompts;

// What kind of file an unknown name or extension is, and its display name:
// eight category buttons, the name, Options... for the category's language
// options. OK refuses an empty name (unless "Don't know") with the category's
// message through the prompts, else saves the record to the profile; Cancel
// saves nothing.
class ZCategoryDialog : public QDialog {
    Q_OBJECT
public:
    ZCategoryDialog(CategoryRequest& request, UserPrompts& prompts, QWidget* parent = nullptr);

    // The category dialog the windows' prompts show.
    static bool Ask(CategoryRequest& request, UserPrompts& prompts, QWidget* parent);

    int checkedCategory() const;
    void accept() override;

private:
    void UpdateOptionsButton();
    void Options();

    CategoryRequest& request_;
    UserPrompts& prompts_;
    QButtonGroup* group_;
    QLineEdit* name_;
    QPushButton* options_;
};

} // namespace marlinde
