#pragma once

#include "history/ZFileEntry.h"
#include "overview/PointerTable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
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
    // Its index in the directory's files (ZSchedule keeps it).
    std::size_t position = 0;

    ZScheduledFile();
    ~ZScheduledFile();
};

// The file index key's hash of a directory file: its 11 key bytes and the
// name the user sees (names alike but for the key stay apart, as FindFile
// tells them).
std::size_t FileIndexHash(const ZFileEntry& entry);
bool SameFileIndexKey(const ZFileEntry& a, const ZFileEntry& b);

struct ScheduledFileKeyHash {
    std::size_t operator()(const ZScheduledFile* file) const { return FileIndexHash(file->entry); }
};
struct ScheduledFileAddressHash {
    std::size_t operator()(const ZScheduledFile* file) const {
        return MixHash(reinterpret_cast<std::uintptr_t>(file));
    }
};

// One directory of the schedule list with its scheduled files, kept in the
// order of the file list. Only ZSchedule changes `files`: it keeps the name
// index and the files' positions with them.
struct ZScheduleDirectory {
    std::string path;
    bool writable = true; // not on a read-only (CD-ROM-like) mount
    std::vector<std::unique_ptr<ZScheduledFile>> files;
    // The files by their index key, so that finding a file does not walk them all.
    PointerTable<ZScheduledFile, ScheduledFileKeyHash> byName;
    // The files by address, so that an entry that has left the schedule is
    // told apart without being looked at (a held one knows its position).
    PointerTable<const ZScheduledFile, ScheduledFileAddressHash> held;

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
    // The same for a file made beforehand (its entry and source set).
    ZScheduledFile& AddFile(ZScheduleDirectory& directory, std::unique_ptr<ZScheduledFile> file,
                            bool byExtension);

    // Removes a file (and its directory when it was the last one), or a
    // directory entry with all its files. The files are destroyed, each
    // after its observers heard that it leaves.
    void RemoveScheduled(ScheduleEntry entry);
    // Removes every file for which `remove` holds (and the directories left
    // empty) in one pass over each directory, as RemoveScheduled of each
    // would. Gives how many files went.
    std::size_t RemoveFilesIf(const std::function<bool(const ZScheduledFile&)>& remove);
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

    using DirectoryPlace = std::vector<std::unique_ptr<ZScheduleDirectory>>::const_iterator;
    // The place of `directory` among the directories, or end().
    DirectoryPlace PlaceOf(const ZScheduleDirectory* directory) const;
    // The index of `file` in `directory`, or its file count when it is not there.
    static std::size_t PositionOf(const ZScheduleDirectory& directory, const ZScheduledFile* file);
    // After the files of `directory` from `from` on moved: positions again.
    static void Renumber(ZScheduleDirectory& directory, std::size_t from);
    static void Unindex(ZScheduleDirectory& directory, const ZScheduledFile& file);
    // Tells the observers that the files leave, destroys them, and removes
    // the directories left empty.
    void Dismiss(std::vector<std::unique_ptr<ZScheduledFile>> leaving,
                 const std::vector<const ZScheduleDirectory*>& emptied);

    std::vector<std::unique_ptr<ZScheduleDirectory>> directories_;
    // The directories held, known by address alone for the same reason.
    std::unordered_set<const ZScheduleDirectory*> held_;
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
