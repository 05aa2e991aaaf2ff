#pragma once

#include "history/ZFileEntry.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marlinde {

class ScheduleObserver;
class ZSourceFile;
struct ZScheduleDirectory;

// A file of the schedule list: its entry as found when it was scheduled, its
// pagination, and the directory it belongs to.
struct ZScheduledFile {
    ZFileEntry entry;
    std::unique_ptr<ZSourceFile> source;
    ZScheduleDirectory* directory = nullptr;

    ZScheduledFile();
    ~ZScheduledFile();
};

// One directory of the schedule list with its scheduled files, kept in the
// order of the file list.
struct ZScheduleDirectory {
    std::string path;
    bool writable = true; // not on a read-only (CD-ROM-like) mount
    std::vector<std::unique_ptr<ZScheduledFile>> files;

    std::size_t fileCount() const { return files.size(); }
};

// An entry of the schedule list: a directory (file == nullptr) or one of its files.
struct ScheduleEntry {
    ZScheduleDirectory* directory = nullptr;
    ZScheduledFile* file = nullptr;

    bool IsDirectory() const { return directory && !file; }
    explicit operator bool() const { return directory != nullptr; }
    friend bool operator==(const ScheduleEntry&, const ScheduleEntry&) = default;
};

// The files chosen for printing, in memory only, grouped by directory. Every
// walk (printing, statistics, the lower list) goes in schedule order: each
// directory in path order, followed by its files. Files enter and leave it
// here only, and its observers hear each change.
class ZSchedule {
public:
    ZSchedule();
    ~ZSchedule();
    ZSchedule(const ZSchedule&) = delete;
    ZSchedule& operator=(const ZSchedule&) = delete;

    const std::vector<std::unique_ptr<ZScheduleDirectory>>& Directories() const {
        return directories_;
    }
    bool Empty() const { return directories_.empty(); }
    std::size_t FileCount() const;
    int writableDirectories() const { return writableDirectories_; }

    ZScheduleDirectory* FindScheduleDirectory(std::string_view path) const;
    // The directory's entry, made (in path order) when there is none yet.
    ZScheduleDirectory& MakeScheduleDirectory(std::string_view path, bool writable);
    // The scheduled file of `directory` with the key of `entry`, or none.
    ZScheduledFile* FindFile(const ZScheduleDirectory& directory, const ZFileEntry& entry) const;
    // Adds the file to the directory at its place in the given order.
    ZScheduledFile& AddFile(ZScheduleDirectory& directory, const ZFileEntry& entry,
                            std::unique_ptr<ZSourceFile> source, bool byExtension);

    // Removes a file (and its directory when it was the last one), or a
    // directory entry with all its files. The files are destroyed, each
    // after its observers heard that it leaves.
    void RemoveScheduled(ScheduleEntry entry);
    void Clear();
    // Sorts every directory's files again in the given order.
    void ResortSchedule(bool byExtension);

    // What happened to files that stay scheduled, told to the observers.
    void FileRepaginated(ZScheduledFile& file);
    void ListsChanged();

    ScheduleEntry First() const;
    ScheduleEntry ScheduleNext(ScheduleEntry entry) const;
    // The entry of a scheduled file.
    ScheduleEntry EntryOf(const ZScheduledFile& file) const;

private:
    friend class ScheduleObserver;
    void AddObserver(ScheduleObserver& observer);
    void RemoveObserver(ScheduleObserver& observer);
    // Calls `event` on every observer; one that stops observing (or starts)
    // while they are told is skipped from then on (or heard from the next
    // event).
    template <typename Event>
    void Tell(Event event);

    std::vector<std::unique_ptr<ZScheduleDirectory>> directories_;
    int writableDirectories_ = 0;
    std::vector<ScheduleObserver*> observers_;
    int telling_ = 0;
};

// File list order: directories first, then by real name (case ignored) or by
// real extension first. Ties are broken by the exact name so the order is total.
bool FileListLess(const ZFileEntry& a, const ZFileEntry& b, bool byExtension);

// Directory paths compare without regard to case; exact text breaks ties.
bool SchedulePathLess(std::string_view a, std::string_view b);

} // namespace marlinde
