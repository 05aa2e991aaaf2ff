/*
 * Keeps an ordered two-level list, directories by path and files within each, and tells registered
 * observers of changes. Lookups of directories are binary searches over the sorted vector, while
 * files are found through two tables per directory, one by key and name and one by address.
 * Callers make a directory first and then add files to it; removals take files out of list and
 * tables, then pass them to Dismiss, which notifies, destroys and drops emptied directories. Each
 * file stores its own index, so whatever shifts a list must renumber it before observers or
 * lookups use it. Pointers handed in as entries may be stale: they are checked by address before
 * being read.
 */
#include "overview/ZSchedule.h"

#include "engine/ZSourceFile.h"
#include "history/ZFileEntry.h"
#include "overview/ScheduleObserver.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace marlinde {

namespace {

const ZFileEntry& EntryOfFile(const ZScheduledFile& file) {
    return file.entry;
}

// Leaves the files' stored positions out of date, so the caller has to renumber afterwards.
void SortFiles(ZScheduleDirectory& dir, bool byExtension) {
    std::stable_sort(dir.files.begin(), dir.files.end(),
                     [byExtension](const auto& a, const auto& b) {
                         return FileListLess(EntryOfFile(*a), EntryOfFile(*b), byExtension);
                     });
}

} // namespace

bool FileListLess(const ZFileEntry& a, const ZFileEntry& b, bool byExtension) {
    // Asking in both directions separates "after" from "equal": only when neither entry precedes
    // the other does the exact text decide.
    if (ZFileEntry::ListBefore(a, b, byExtension))
        return true;
    if (ZFileEntry::ListBefore(b, a, byExtension))
        return false;
    return a.Text() < b.Text();
}

// The result is a tie only for byte-identical paths, which lets a binary search land on one exact
// directory. "/Data" and "/data" differ at index 1, fold to the same letter and have equal length,
// so the final byte comparison puts "/Data" first ('D' is 0x44, 'd' is 0x64).
bool SchedulePathLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    // Equal bytes are equal in any case: the long prefix that the paths of
    // one tree share is passed over without a case conversion per byte.
    const std::size_t same = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin()).first -
        a.begin());
    for (std::size_t i = same; i < n; ++i) {
        // The cast matters for bytes above 0x7F: where char is signed they would be negative,
        // which tolower does not accept.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

ZScheduledFile::ZScheduledFile() = default;
ZScheduledFile::~ZScheduledFile() = default;

ScheduleObserver::~ScheduleObserver() {
    StopObserving();
}

// An observer follows one schedule at a time. Repeating the call for the same schedule does
// nothing, so it is not registered twice and does not hear events twice.
void ScheduleObserver::Observe(ZSchedule& schedule) {
    if (schedule_ == &schedule)
        return;
    StopObserving();
    schedule.AddObserver(*this);
    schedule_ = &schedule;
}

void ScheduleObserver::StopObserving() {
    if (schedule_)
        schedule_->RemoveObserver(*this);
    schedule_ = nullptr;
}

ZSchedule::ZSchedule() = default;

ZSchedule::~ZSchedule() {
    // Runs while the observers are still registered, so they hear of each file leaving. Their back
    // pointers are cut only afterwards, so that an observer outliving the schedule does not call
    // into it from its own destructor.
    Clear();
    for (ScheduleObserver* o : observers_)
        if (o)
            o->schedule_ = nullptr;
}

void ZSchedule::AddObserver(ScheduleObserver& observer) {
    observers_.push_back(&observer);
}

void ZSchedule::RemoveObserver(ScheduleObserver& observer) {
    auto it = std::find(observers_.begin(), observers_.end(), &observer);
    if (it == observers_.end())
        return;
    if (telling_ > 0)
        *it = nullptr; // the loop telling them keeps its indices
    else
        observers_.erase(it);
}

// Events can nest, since an observer may change the schedule from inside its callback. With
// telling_ at 2, the inner call only brings it back to 1 and leaves the null slots alone; the
// outermost call sweeps them, when no loop depends on the indices any more.
template <typename Event>
void ZSchedule::Tell(Event event) {
    ++telling_;
    // The count is fixed up front so that observers added meanwhile wait for the next event.
    // Indices are used because such an addition may reallocate the vector and invalidate
    // iterators.
    const std::size_t count = observers_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (ScheduleObserver* o = observers_[i])
            event(*o);
    if (--telling_ == 0)
        std::erase(observers_, nullptr);
}

void ZSchedule::FileRepaginated(ZScheduledFile& file) {
    Tell([&](ScheduleObserver& o) { o.FileRepaginated(file); });
}

void ZSchedule::ListsChanged() {
    Tell([](ScheduleObserver& o) { o.ListsChanged(); });
}

std::size_t ZSchedule::FileCount() const {
    std::size_t n = 0;
    for (const auto& d : directories_)
        n += d->files.size();
    return n;
}

ZScheduleDirectory* ZSchedule::FindScheduleDirectory(std::string_view path) const {
    auto it = std::lower_bound(
        directories_.begin(), directories_.end(), path,
        [](const auto& dir, std::string_view p) { return SchedulePathLess(dir->path, p); });
    // The search gives the first directory not ordered before the path, which may be a different
    // one, so the exact text is checked, case included.
    if (it != directories_.end() && (*it)->path == path)
        return it->get();
    return nullptr;
}

// For a directory that is already there `writable` is ignored and its flag stays as first set. A
// new one starts without files, and observers are not told of it here.
ZScheduleDirectory& ZSchedule::MakeScheduleDirectory(std::string_view path, bool writable) {
    if (auto* found = FindScheduleDirectory(path))
        return *found;
    auto dir = std::make_unique<ZScheduleDirectory>();
    dir->path = std::string(path);
    dir->writable = writable;
    auto it = std::lower_bound(
        directories_.begin(), directories_.end(), path,
        [](const auto& d, std::string_view p) { return SchedulePathLess(d->path, p); });
    if (writable)
        ++writableDirectories_;
    // Must come before the move below, which leaves `dir` null. The address stays valid as the
    // vector grows or shifts, because only the owning pointers move.
    held_.insert(dir.get());
    return **directories_.insert(it, std::move(dir));
}

std::size_t FileIndexHash(const ZFileEntry& entry) {
    // FNV-1a over the key bytes and the name, then spread.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    const auto mix = [&h](unsigned char c) { h = (h ^ c) * 0x100000001b3ULL; };
    for (const std::uint8_t b : entry.Key())
        mix(b);
    std::string scratch;
    for (const char c : entry.TextView(scratch))
        mix(static_cast<unsigned char>(c));
    return MixHash(h);
}

// Has to compare exactly what FileIndexHash mixes in, or equal files could land under different
// hashes. Each side has its own scratch string because both views are in use at once.
bool SameFileIndexKey(const ZFileEntry& a, const ZFileEntry& b) {
    std::string scratchA;
    std::string scratchB;
    return a.Key() == b.Key() && a.TextView(scratchA) == b.TextView(scratchB);
}

ZScheduledFile* ZSchedule::FindFile(const ZScheduleDirectory& directory,
                                    const ZFileEntry& entry) const {
    return directory.byName.Find(FileIndexHash(entry), [&entry](const ZScheduledFile* file) {
        return SameFileIndexKey(file->entry, entry);
    });
}

void ZSchedule::Renumber(ZScheduleDirectory& directory, std::size_t from) {
    for (std::size_t i = from; i < directory.files.size(); ++i)
        directory.files[i]->position = i;
}

// The address is looked up before the file is dereferenced, so a pointer to a destroyed file is
// never read. The file count serves as "not there", being one past the last valid index.
std::size_t ZSchedule::PositionOf(const ZScheduleDirectory& directory, const ZScheduledFile* file) {
    return directory.held.Contains(file) ? file->position : directory.files.size();
}

// The name table hashes a file through its entry, so the file must still exist here, with the key
// and name it was inserted under.
void ZSchedule::Unindex(ZScheduleDirectory& directory, const ZScheduledFile& file) {
    directory.held.Erase(&file);
    directory.byName.Erase(&file); // nothing when another file of its key holds the place
}

ZScheduledFile& ZSchedule::AddFile(ZScheduleDirectory& directory, const ZFileEntry& entry,
                                   std::unique_ptr<ZSourceFile> source, bool byExtension) {
    auto file = std::make_unique<ZScheduledFile>();
    file->entry = entry;
    file->source = std::move(source);
    return AddFile(directory, std::move(file), byExtension);
}

// The directory must already be sorted by the same `byExtension`, or the binary search has no
// meaning. Adding C to A, B, D: C sorts before the last file, the search stops at D, C goes in at
// 2, and renumbering from 2 gives C 2 and D 3.
ZScheduledFile& ZSchedule::AddFile(ZScheduleDirectory& directory,
                                   std::unique_ptr<ZScheduledFile> file, bool byExtension) {
    file->directory = &directory;
    // Refers to the heap object, not to the owning pointer, so it and `entry` stay good after
    // `file` is moved into the list.
    ZScheduledFile& added = *file;
    const ZFileEntry& entry = added.entry;
    // Files come mostly in list order: then the place is the end, and nothing moves.
    auto it = directory.files.end();
    if (!directory.files.empty() &&
        FileListLess(entry, EntryOfFile(*directory.files.back()), byExtension))
        it =
            std::upper_bound(directory.files.begin(), directory.files.end(), file,
                             [byExtension](const auto& a, const auto& b) {
                                 return FileListLess(EntryOfFile(*a), EntryOfFile(*b), byExtension);
                             });
    // Taken as an index now, since the insertion invalidates the iterator.
    const std::size_t at = static_cast<std::size_t>(it - directory.files.begin());
    directory.files.insert(it, std::move(file));
    Renumber(directory, at);
    directory.held.Insert(&added);
    // A second file of the same key and name (never made by ScheduleFile)
    // leaves the index with the first, which FindFile found before.
    if (!FindFile(directory, entry))
        directory.byName.Insert(&added);
    // Told only once list, position and tables agree, so an observer can already look the file up
    // or walk from it.
    Tell([&](ScheduleObserver& o) { o.FileAdded(added); });
    ListsChanged();
    return added;
}

ZSchedule::DirectoryPlace ZSchedule::PlaceOf(const ZScheduleDirectory* directory) const {
    // Membership by address comes first because the search below reads the directory's path, which
    // a stale pointer could not provide.
    if (!directory || !held_.contains(directory))
        return directories_.end();
    auto it = std::lower_bound(
        directories_.begin(), directories_.end(), directory->path,
        [](const auto& d, const std::string& p) { return SchedulePathLess(d->path, p); });
    if (it != directories_.end() && it->get() == directory)
        return it;
    return directories_.end();
}

void ZSchedule::Dismiss(std::vector<std::unique_ptr<ZScheduledFile>> leaving,
                        const std::vector<const ZScheduleDirectory*>& emptied) {
    // Each file is out of the list before its observers hear that it leaves,
    // so that one walking the schedule no longer meets it, and destroyed only
    // after they all heard.
    for (auto& file : leaving) {
        Tell([&](ScheduleObserver& o) { o.FileRemoving(*file); });
        file.reset();
    }
    // A directory's entry goes with its last file (unless an observer took
    // it away already or scheduled another file into it).
    for (const ZScheduleDirectory* dir : emptied) {
        // Searched anew for each directory: observers or an earlier erase may have shifted the
        // places, or the directory may be gone altogether.
        auto dirIt = PlaceOf(dir);
        if (dirIt != directories_.end() && (*dirIt)->files.empty()) {
            if ((*dirIt)->writable)
                --writableDirectories_;
            // Goes before the erase below, which destroys the directory and invalidates the
            // iterator.
            held_.erase(dirIt->get());
            directories_.erase(dirIt);
        }
    }
    ListsChanged();
}

// An entry whose directory or file has already left is ignored without notifying anyone.
void ZSchedule::RemoveScheduled(ScheduleEntry entry) {
    auto dirIt = PlaceOf(entry.directory);
    if (dirIt == directories_.end())
        return;
    ZScheduleDirectory& dir = **dirIt;
    std::vector<std::unique_ptr<ZScheduledFile>> leaving;
    if (entry.file) {
        const std::size_t at = PositionOf(dir, entry.file);
        if (at >= dir.files.size())
            return;
        Unindex(dir, *entry.file);
        leaving.push_back(std::move(dir.files[at]));
        dir.files.erase(dir.files.begin() + static_cast<std::ptrdiff_t>(at));
        Renumber(dir, at);
    } else {
        // A directory without files takes this path too: nothing is announced as leaving, but
        // Dismiss still removes its entry.
        leaving = std::move(dir.files);
        dir.files.clear();
        dir.byName.Clear();
        dir.held.Clear();
    }
    Dismiss(std::move(leaving), {&dir});
}

// Observers hear nothing until every directory has been compacted, so they cannot disturb the
// loops. The predicate runs inside them and must not change the schedule itself.
std::size_t ZSchedule::RemoveFilesIf(const std::function<bool(const ZScheduledFile&)>& remove) {
    std::vector<std::unique_ptr<ZScheduledFile>> leaving;
    std::vector<const ZScheduleDirectory*> emptied;
    for (const auto& d : directories_) {
        ZScheduleDirectory& dir = *d;
        std::size_t kept = 0;
        const std::size_t before = leaving.size();
        for (std::size_t i = 0; i < dir.files.size(); ++i) {
            if (remove(*dir.files[i])) {
                Unindex(dir, *dir.files[i]);
                leaving.push_back(std::move(dir.files[i]));
                continue;
            }
            // Closes the gaps in place, keeping the order. With files 0 to 4 and 1 and 3 removed,
            // 2 moves to slot 1 and 4 to slot 2, `kept` ends at 3, and the resize drops the two
            // leftover slots.
            if (kept != i)
                dir.files[kept] = std::move(dir.files[i]);
            ++kept;
        }
        // Nothing was removed here, so no file moved and the positions still hold. A directory
        // that was empty beforehand also stays.
        if (leaving.size() == before)
            continue;
        dir.files.resize(kept);
        Renumber(dir, 0);
        if (dir.files.empty())
            emptied.push_back(&dir);
    }
    // Counted before the vector is moved away.
    const std::size_t removed = leaving.size();
    if (removed > 0)
        Dismiss(std::move(leaving), emptied);
    return removed;
}

void ZSchedule::Clear() {
    // Each round removes the directory at the front with all its files, and asks for the front
    // again because observers may have changed the list in between.
    while (!directories_.empty())
        RemoveScheduled(First());
}

void ZSchedule::ResortSchedule(bool byExtension) {
    for (auto& d : directories_) {
        // The key and address tables need no update, as neither depends on order; only the
        // positions do.
        SortFiles(*d, byExtension);
        Renumber(*d, 0);
    }
    ListsChanged();
}

ScheduleEntry ZSchedule::First() const {
    if (directories_.empty())
        return {};
    return {directories_.front().get(), nullptr};
}

// Steps from a directory to its files and then to the next directory: with /a holding x and /b
// holding y, the walk from First is /a, x, /b, y, then an empty entry. An entry that has left the
// schedule also gives an empty one, so a loop that removes as it walks must fetch the next entry
// first.
ScheduleEntry ZSchedule::ScheduleNext(ScheduleEntry entry) const {
    auto dirIt = PlaceOf(entry.directory);
    if (dirIt == directories_.end())
        return {};
    const auto& files = (*dirIt)->files;
    std::size_t next = 0;
    if (entry.file) {
        const std::size_t at = PositionOf(**dirIt, entry.file);
        if (at >= files.size())
            return {};
        next = at + 1;
    }
    if (next < files.size())
        return {dirIt->get(), files[next].get()};
    if (++dirIt == directories_.end())
        return {};
    return {dirIt->get(), nullptr};
}

// Reads the file's directory pointer straight away, so unlike the pointers in a ScheduleEntry the
// file must still exist. The list supplies the non-const pointer that the entry needs.
ScheduleEntry ZSchedule::EntryOf(const ZScheduledFile& file) const {
    auto dirIt = PlaceOf(file.directory);
    if (dirIt == directories_.end())
        return {};
    const std::size_t at = PositionOf(**dirIt, &file);
    if (at >= (*dirIt)->files.size())
        return {};
    return {dirIt->get(), (*dirIt)->files[at].get()};
}

} // namespace marlinde
