#pragma once

#include "overview/DirectoryChooser.h"

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QListWidget;
class QListWidgetItem;

namespace marlinde {

class UserPrompts;

// "Select Directory": walks the drives and directories on its own copy of a
// path; OK gives the path chosen.
class ZSelectDirectoryDialog : public QDialog {
    Q_OBJECT
public:
    ZSelectDirectoryDialog(std::vector<DriveLine> drives, const std::string& path,
                           UserPrompts& prompts, QWidget* parent = nullptr);

    const DirectoryChooser& chooser() const { return chooser_; }
    std::string path() const { return chooser_.path(); }

    void accept() override;

    // Runs the dialog over the machine's drives; the process's working
    // directory is saved before and restored afterwards. The path on OK.
    static std::optional<std::string> SelectDirectory(const std::string& initial,
                                                      UserPrompts& prompts, QWidget* parent);

private:
    void FillDrives();
    void FillDirectories();
    void MoveTo(int line);
    void DriveChosen(int index);

    DirectoryChooser chooser_;
    UserPrompts& prompts_;
    QComboBox* drives_;
    QListWidget* directories_;
};

} // namespace marlinde
