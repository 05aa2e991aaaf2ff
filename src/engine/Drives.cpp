/*
 * Answers questions about where a path lives by way of the mount table. ReadMounts loads the text
 * and ParseMounts splits it into entries; MountOf picks the entry that holds a path, and
 * DriveTypeOf and VolumeLabel draw their answers from such an entry. No state is kept between
 * calls, so each VolumeLabel call reads the table again. DirectoryExists and GetPathStatus stand
 * apart and ask the file system directly. Failures come back as empty results or false rather than
 * as exceptions from the file system calls.
 */
#include "engine/Drives.h"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace marlinde {

namespace {

constexpr std::size_t kMaxLabel = 64;

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}

// Undoes the kernel's "\ooo" escapes of a mount-table field.
std::string UnescapeOctal(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash counts as an escape only with three octal digits behind it; otherwise it is
        // copied as it stands. "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
            IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out.push_back(static_cast<char>(value & 0xFF));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Undoes udev's "\xHH" escapes of a by-label link name.
std::string UnescapeHex(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // "\x20" gives 2 * 16 + 0 = 32, a blank; an incomplete escape is copied unchanged.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            HexValue(name[i + 2]) >= 0 && HexValue(name[i + 3]) >= 0) {
            out.push_back(static_cast<char>(HexValue(name[i + 2]) * 16 + HexValue(name[i + 3])));
            i += 3;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

// Cuts to at most kMaxLabel bytes without splitting a UTF-8 sequence.
std::string CutLabel(std::string label) {
    if (label.size() <= kMaxLabel)
        return label;
    std::size_t end = kMaxLabel;
    // label[end] is the first byte to be dropped. If it continues a character, the cut moves back
    // to that character's lead byte, so the character goes entirely: a three-byte one starting at
    // byte 63 leaves a label of 63 bytes.
    while (end > 0 && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80)
        --end;
    label.resize(end);
    return label;
}

bool IsNetworkType(std::string_view type) {
    return type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "smbfs" ||
           type == "fuse.sshfs" || type == "sshfs";
}

bool HasPrefixDirectory(std::string_view path, std::string_view directory) {
    if (directory == "/")
        return !path.empty() && path[0] == '/';
    // The prefix must end at a path boundary: "/home" holds "/home/a" but not "/homework". The
    // root is handled above because its own slash already is that boundary.
    return path.substr(0, directory.size()) == directory &&
           (path.size() == directory.size() || path[directory.size()] == '/');
}

} // namespace

std::vector<MountEntry> ParseMounts(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        std::vector<std::string_view> fields;
        std::size_t i = 0;
        // Fields after the fourth are not needed, so splitting stops there. Runs of blanks count
        // as one separator, and the views point into the text until they are unescaped into the
        // entry's own strings.
        while (i < line.size() && fields.size() < 4) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            const std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                ++i;
            if (i > start)
                fields.push_back(line.substr(start, i - start));
        }
        if (fields.size() < 3)
            continue;
        MountEntry entry;
        entry.device = UnescapeOctal(fields[0]);
        entry.mountPoint = UnescapeOctal(fields[1]);
        entry.type = UnescapeOctal(fields[2]);
        if (fields.size() > 3) {
            std::string_view options = fields[3];
            // Only the leading option counts, so "rw,errors=remount-ro" is not taken for
            // read-only.
            entry.readOnly = options == "ro" || options.substr(0, 3) == "ro,";
        }
        mounts.push_back(std::move(entry));
    }
    return mounts;
}

std::vector<MountEntry> ReadMounts(const std::string& mountsFile) {
    std::ifstream in(mountsFile, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMounts(text.str());
}

std::optional<MountEntry> MountOf(const std::string& path, const std::vector<MountEntry>& mounts) {
    if (path.empty())
        return std::nullopt;
    std::error_code ec;
    std::string absolute = std::filesystem::weakly_canonical(path, ec).string();
    if (ec || absolute.empty())
        return std::nullopt;
    // Mount points are compared without a trailing slash, so the path drops its own; a lone "/"
    // must stay.
    if (absolute.size() > 1 && absolute.back() == '/')
        absolute.pop_back();
    const MountEntry* best = nullptr;
    for (const MountEntry& mount : mounts) {
        if (mount.mountPoint.empty() || mount.mountPoint[0] != '/')
            continue;
        if (!HasPrefixDirectory(absolute, mount.mountPoint))
            continue;
        // Accepting equal lengths lets the later entry win, which is the one on top where a point
        // is mounted over. For "/home/a/x", "/home" replaces "/" whichever of them comes first.
        if (best == nullptr || mount.mountPoint.size() >= best->mountPoint.size())
            best = &mount;
    }
    if (best == nullptr)
        return std::nullopt;
    return *best;
}

// The order of the tests decides. A disc under "/media/" is CdRom by its type, while a vfat volume
// there is Removable although vfat is also in the fixed list; that list is reached only for other
// mount points.
DriveType DriveTypeOf(const MountEntry& mount) {
    const std::string_view type = mount.type;
    if (IsNetworkType(type))
        return DriveType::Network;
    if (type == "iso9660" || type == "udf")
        return DriveType::CdRom;
    if (type == "tmpfs" || type == "ramfs")
        return DriveType::Ram;
    const std::string_view point = mount.mountPoint;
    if (point.rfind("/media/", 0) == 0 || point.rfind("/run/media/", 0) == 0)
        return DriveType::Removable;
    static constexpr std::string_view kFixed[] = {
        "ext2", "ext3", "ext4",  "xfs",  "btrfs", "f2fs", "jfs",     "reiserfs",
        "zfs",  "vfat", "exfat", "ntfs", "ntfs3", "hfs",  "hfsplus", "fuseblk"};
    for (std::string_view fixed : kFixed) {
        if (type == fixed)
            return DriveType::Fixed;
    }
    return DriveType::Unknown;
}

std::string VolumeLabel(const std::string& path) {
    return VolumeLabel(path, "/proc/self/mounts", "/dev/disk/by-label");
}

std::string VolumeLabel(const std::string& path, const std::string& mountsFile,
                        const std::string& byLabelDirectory) {
    const std::optional<MountEntry> mount = MountOf(path, ReadMounts(mountsFile));
    if (!mount)
        return {};
    if (IsNetworkType(mount->type))
        return CutLabel(mount->device);
    // Sources such as "tmpfs" are no device paths and can have no by-label link.
    if (mount->device.empty() || mount->device[0] != '/')
        return {};
    std::error_code ec;
    // Both the device and each label link are resolved fully, so that different names of one
    // device compare equal.
    const std::filesystem::path device = std::filesystem::canonical(mount->device, ec);
    if (ec)
        return {};
    std::filesystem::directory_iterator it(byLabelDirectory, ec);
    if (ec)
        return {};
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec)
            return {};
        // A link that leads nowhere is passed over; its separate error code keeps that failure
        // from ending the search.
        std::error_code linkError;
        const std::filesystem::path target = std::filesystem::canonical(it->path(), linkError);
        if (!linkError && target == device)
            return CutLabel(UnescapeHex(it->path().filename().string()));
    }
    return {};
}

bool DirectoryExists(const std::string& path) {
    if (path.empty())
        return false;
    // Opening the directory also tests read permission, which a plain stat would not show.
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr)
        return false;
    const bool found = ::readdir(dir) != nullptr;
    ::closedir(dir);
    return found;
}

bool GetPathStatus(const std::string& path, PathStatus& status) {
    // Cleared first, so a failed call leaves defaults and not the values of an earlier path.
    status = {};
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return false;
    status.isDirectory = S_ISDIR(st.st_mode);
    status.isRegularFile = S_ISREG(st.st_mode);
    // This looks at the permission bits, not at what the caller may do: 0444 is read-only, 0644 is
    // not, whoever asks.
    status.readOnly = (st.st_mode & 0222) == 0;
    status.size = static_cast<std::uint64_t>(st.st_size);
    status.modified = static_cast<std::int64_t>(st.st_mtime);
    status.accessed = static_cast<std::int64_t>(st.st_atime);
    status.changed = static_cast<std::int64_t>(st.st_ctime);
    status.mode = static_cast<std::uint32_t>(st.st_mode);
    return true;
}

} // namespace marlinde
