#pragma once

#include "engine/Drives.h"

#include <functional>
#include <string>
#include <vector>

namespace marlinde {

// One line of Select Directory's drive list: a mount point with its kind
// (also its icon number, 1 to 5) and the text shown for it.
struct DriveLine {
    std::string mountPoint;
    DriveType type = DriveType::Fixed;
    std::string text; // the mount point, then a blank and the label when there is one
};

// Icon number of a drive kind in the drive list; 0 for a kind not listed.
int DriveIcon(DriveType type);

// The drives Select Directory offers: the mount points of real file systems,
// "/" and the home directory, in path order, each once. A mount point that is
// no longer there is left out. `label` gives a mount point's volume label.
std::vector<DriveLine> ListDrives(const std::vector<MountEntry>& mounts, const std::string& home,
                                  const std::function<std::string(const std::string&)>& label);
// The drives of this machine (the mount table, $HOME, the file-system labels).
std::vector<DriveLine> ListDrives();

// The model of Select Directory: its own copy of a path, the drive holding
// it, and the directories list (the path's components, then its
// subdirectories), with `currentLevel` the index of the path's last component.
class DirectoryChooser {
public:
    struct Line {
        std::string name;
        int icon = 8;   // 6 an upper level, 7 the current directory, 8 a subdirectory
        int indent = 0; // the level the line is drawn at
    };

    explicit DirectoryChooser(std::vector<DriveLine> drives);

    // Makes `path` the dialog's path (on the drive holding it) and fills the
    // directories list. 0, or the message id of a directory that cannot be
    // read: the dialog then stays where it was.
    int SetPath(const std::string& path);
    // A double click on line i (or OK with line i selected): up to that
    // level, or down into that subdirectory. 0 or a message id (nothing moved).
    int Move(int line);
    // The drive list's choice: the path becomes the drive's mount point.
    // 0 or a message id (the previous drive stays).
    int ChangeDrive(int drive);

    const std::string& path() const { return path_; }
    int currentLevel() const { return currentLevel_; }
    int drive() const { return drive_; }
    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<DriveLine>& drives() const { return drives_; }

private:
    int Fill(const std::string& path, int drive);

    std::vector<DriveLine> drives_;
    std::string path_;
    int drive_ = -1;
    int currentLevel_ = 0;
    std::vector<Line> lines_;
};

} // namespace marlinde
