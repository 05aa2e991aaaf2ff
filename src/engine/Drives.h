#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marlinde {

// One line of the mount table.
struct MountEntry {
    std::string device; // the source: a device path, "server:/export", "//host/share", ...
    std::string mountPoint;
    std::string type;
    bool readOnly = false;
};

// Kinds of drives as Select Directory shows them.
enum class DriveType { Unknown, Fixed, Ram, CdRom, Removable, Network };

// Parses mount-table text in the form of /proc/self/mounts (fields separated by
// blanks, with blanks, tabs, newlines and backslashes inside fields written as
// octal escapes). Lines with fewer than three fields are skipped.
std::vector<MountEntry> ParseMounts(std::string_view text);

// The mount table of this process; empty when it cannot be read.
std::vector<MountEntry> ReadMounts(const std::string& mountsFile = "/proc/self/mounts");

// The mount that holds `path` (made absolute, links resolved as far as it
// exists): the longest mount point that contains it, the latest one where a
// point is mounted over.
std::optional<MountEntry> MountOf(const std::string& path, const std::vector<MountEntry>& mounts);

DriveType DriveTypeOf(const MountEntry& mount);

// The label of the file system holding `path`, at most 64 bytes: its
// file-system label (found among the links of /dev/disk/by-label that lead to
// the mount's device), the network source for a network mount, empty when
// there is none.
std::string VolumeLabel(const std::string& path);
std::string VolumeLabel(const std::string& path, const std::string& mountsFile,
                        const std::string& byLabelDirectory);

// False for an empty path; otherwise whether the path is a directory that can
// be searched.
bool DirectoryExists(const std::string& path);

struct PathStatus {
    bool isDirectory = false;
    bool isRegularFile = false;
    bool readOnly = false; // no write permission bit at all
    std::uint64_t size = 0;
    std::int64_t modified = 0; // seconds since 1970
    std::int64_t accessed = 0;
    std::int64_t changed = 0;
    std::uint32_t mode = 0;
};

// The file system's status of `path` (links followed); false when it has none.
bool GetPathStatus(const std::string& path, PathStatus& status);

} // namespace marlinde
