/*
 * Builds the drive list from the mount table and keeps the directory list shown for one path.
 * SetPath, Move and ChangeDrive each work out a path and a drive index and hand them to Fill,
 * which reads the directory and replaces the path, drive, level and lines together. Move
 * interprets its index against the lines of the last successful Fill, so a path or drive must be
 * set before it has any effect.
 */
#include "overview/DirectoryChooser.h"

#include "app/MessageId.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZFileEntry.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace marlinde {

namespace {

// The character after the root must be a slash: "/home" holds "/home/ann" but not "/homework". "/"
// is handled apart because it already ends in that slash.
bool Contains(const std::string& root, const std::string& path) {
    if (root == "/")
        return !path.empty() && path[0] == '/';
    return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                            path[root.size()] == '/');
}

// Names equal but for case fall back to byte order, so "Src" and "src" keep a fixed order.
bool NameLess(const std::string& a, const std::string& b) {
    const int c = ::strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

} // namespace

int DriveIcon(DriveType type) {
    switch (type) {
    case DriveType::Fixed:
        return 1;
    case DriveType::Ram:
        return 2;
    case DriveType::CdRom:
        return 3;
    case DriveType::Removable:
        return 4;
    case DriveType::Network:
        return 5;
    default:
        return 0;
    }
}

std::vector<DriveLine> ListDrives(const std::vector<MountEntry>& mounts, const std::string& home,
                                  const std::function<std::string(const std::string&)>& label) {
    std::vector<DriveLine> drives;
    // The first entry for a normalized mount point wins; later duplicates are dropped.
    auto add = [&](const std::string& rawPoint, DriveType type) {
        const std::string point = ZCurrentDirectory::Normalize(rawPoint);
        if (point.empty() || point[0] != '/' || !DirectoryExists(point))
            return;
        for (const DriveLine& d : drives)
            if (d.mountPoint == point)
                return;
        DriveLine line{point, type, point};
        // Fixed and RAM disks show their volume label, network drives their
        // source; the others nothing.
        if (type == DriveType::Fixed || type == DriveType::Ram || type == DriveType::Network) {
            const std::string text = label ? label(point) : std::string();
            if (!text.empty())
                line.text += " " + text;
        }
        drives.push_back(std::move(line));
    };
    // An unknown kind becomes Fixed here, so "/" and the home directory are not lost for their
    // type, while the loop below skips unknown mounts.
    auto typeOf = [&](const std::string& path) {
        const std::optional<MountEntry> mount = MountOf(path, mounts);
        const DriveType type = mount ? DriveTypeOf(*mount) : DriveType::Unknown;
        return type == DriveType::Unknown ? DriveType::Fixed : type;
    };
    add("/", typeOf("/"));
    if (!home.empty())
        add(home, typeOf(home));
    // A point mounted over shows the file system mounted last.
    for (const MountEntry& mount : mounts)
        if (DriveTypeOf(mount) != DriveType::Unknown)
            add(mount.mountPoint, typeOf(mount.mountPoint));
    std::sort(drives.begin(), drives.end(),
              [](const DriveLine& a, const DriveLine& b) { return a.mountPoint < b.mountPoint; });
    return drives;
}

std::vector<DriveLine> ListDrives() {
    const char* home = std::getenv("HOME");
    // An unset HOME becomes an empty string, which adds no home entry.
    return ListDrives(ReadMounts(), home ? home : "",
                      [](const std::string& point) { return VolumeLabel(point); });
}

DirectoryChooser::DirectoryChooser(std::vector<DriveLine> drives) : drives_(std::move(drives)) {}

int DirectoryChooser::SetPath(const std::string& raw) {
    const std::string path = ZCurrentDirectory::Normalize(raw);
    // The longest mount point holding the path wins: with "/" and "/home", "/home/ann" goes to
    // "/home". If none holds it, -1 makes Fill start at "/".
    int best = -1;
    for (int i = 0; i < static_cast<int>(drives_.size()); ++i)
        if (Contains(drives_[i].mountPoint, path) &&
            (best < 0 || drives_[i].mountPoint.size() > drives_[best].mountPoint.size()))
            best = i;
    return Fill(path, best);
}

int DirectoryChooser::Fill(const std::string& path, int drive) {
    if (path.empty() || path[0] != '/')
        return Id(MessageId::BadPath);
    std::vector<ZFileEntry> found;
    if (const int failed = ZFileEntry::SearchDirectory(path, kAttrAll, found))
        return failed;
    std::vector<std::string> subdirectories;
    // Names starting with a dot are left out, which also covers "." and "..".
    for (const ZFileEntry& entry : found)
        if (!entry.IsFile() && !entry.realName.empty() && entry.realName[0] != '.')
            subdirectories.push_back(entry.realName);
    std::sort(subdirectories.begin(), subdirectories.end(), NameLess);

    const std::string root = drive >= 0 ? drives_[drive].mountPoint : std::string("/");
    std::vector<Line> lines;
    lines.push_back({root, 6, 0});
    // With root "/home" and path "/home/ann/src", rest is "ann/src", giving "/home", "ann" and
    // "src" at indents 0, 1 and 2, and subdirectories at 3. A path equal to its root leaves rest
    // empty.
    std::string rest =
        path.size() > root.size() ? path.substr(root == "/" ? 1 : root.size() + 1) : std::string();
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        lines.push_back({rest.substr(0, slash), 6, static_cast<int>(lines.size())});
        rest = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
    }
    const int level = static_cast<int>(lines.size()) - 1;
    lines.back().icon = 7;
    for (std::string& name : subdirectories)
        lines.push_back({std::move(name), 8, level + 1});

    // Members change only from here on, so the failure returns above leave the previous state
    // whole.
    path_ = path;
    drive_ = drive;
    currentLevel_ = level;
    lines_ = std::move(lines);
    return 0;
}

int DirectoryChooser::Move(int line) {
    if (line < 0 || line >= static_cast<int>(lines_.size()) || line == currentLevel_)
        return 0;
    if (line > currentLevel_)
        return Fill(JoinPath(path_, lines_[line].name), drive_);
    std::string path = lines_[0].name;
    for (int i = 1; i <= line; ++i)
        path = JoinPath(path, lines_[i].name);
    return Fill(path, drive_);
}

int DirectoryChooser::ChangeDrive(int drive) {
    if (drive < 0 || drive >= static_cast<int>(drives_.size()))
        return 0;
    // The chosen index is passed on directly, with no search for the holding drive as in SetPath.
    return Fill(drives_[drive].mountPoint, drive);
}

} // namespace marlinde
