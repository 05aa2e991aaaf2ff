#include "overview/ZSchedule.h"

#include "engine/ZSourceFile.h"
#include "history/ZFileEntry.h"
#include "overview/ScheduleObserver.h"

#include <algorithm>
#include <cctype>

namespace marlinde {

namespace {

const ZFileEntry& EntryOfFile(const ZScheduledFile& file) {
    return file.entry;
}

void SortFiles(ZScheduleDirectory& dir, bool byExtension) {
    std::stable_sort(dir.files.begin(), dir.files.end(),
                     [byExtension](const auto& a, const auto& b) {
                         return FileListLess(EntryOfFile(*a), EntryOfFile(*b), byExtension);
                     });
}

} // namespace

bool FileListLess(const ZFileEntry& a, const ZFileEntry& b, bool byExtension) {
    if (ZFileEntry::ListBefore(a, b, byExtension))
        return true;
    if (ZFileEntry::ListBefore(b, a, byExtension))
        return false;
    return a.Text() < b.Text();
}

bool SchedulePathLess(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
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

template <typename Event>
void ZSchedule::Tell(Event event) {
    ++telling_;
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
    if (it != directories_.end() && (*it)->path == path)
        return it->get();
    return nullptr;
}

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
    return **directories_.insert(it, std::move(dir));
}

ZScheduledFile* ZSchedule::FindFile(const ZScheduleDirectory& directory,
                                    const ZFileEntry& entry) const {
    const auto key = entry.Key();
    const std::string text = entry.Text();
    for (const auto& f : directory.files)
        if (f->entry.Key() == key && f->entry.Text() == text)
            return f.get();
    return nullptr;
}

ZScheduledFile& ZSchedule::AddFile(ZScheduleDirectory& directory, const ZFileEntry& entry,
                                   std::unique_ptr<ZSourceFile> source, bool byExtension) {
    auto file = std::make_unique<ZScheduledFile>();
    file->entry = entry;
    file->source = std::move(source);
    file->directory = &directory;
    ZScheduledFile& added = *file;
    auto it =
        std::upper_bound(directory.files.begin(), directory.files.end(), file,
                         [byExtension](const auto& a, const auto& b) {
                             return FileListLess(EntryOfFile(*a), EntryOfFile(*b), byExtension);
                         });
    directory.files.insert(it, std::move(file));
    Tell([&](ScheduleObserver& o) { o.FileAdded(added); });
    ListsChanged();
    return added;
}

void ZSchedule::RemoveScheduled(ScheduleEntry entry) {
    if (!entry.directory)
        return;
    auto findDirectory = [&] {
        return std::find_if(directories_.begin(), directories_.end(),
                            [&](const auto& d) { return d.get() == entry.directory; });
    };
    auto dirIt = findDirectory();
    if (dirIt == directories_.end())
        return;
    // Each file is out of the list before its observers hear that it leaves,
    // so that one walking the schedule no longer meets it, and destroyed only
    // after they all heard.
    std::vector<std::unique_ptr<ZScheduledFile>> leaving;
    auto& files = (*dirIt)->files;
    if (entry.file) {
        auto fileIt = std::find_if(files.begin(), files.end(),
                                   [&](const auto& f) { return f.get() == entry.file; });
        if (fileIt == files.end())
            return;
        leaving.push_back(std::move(*fileIt));
        files.erase(fileIt);
    } else {
        leaving = std::move(files);
        files.clear();
    }
    for (auto& file : leaving) {
        Tell([&](ScheduleObserver& o) { o.FileRemoving(*file); });
        file.reset();
    }
    // The directory's entry goes with its last file (unless an observer
    // took it away already or scheduled another file into it).
    dirIt = findDirectory();
    if (dirIt != directories_.end() && (*dirIt)->files.empty()) {
        if ((*dirIt)->writable)
            --writableDirectories_;
        directories_.erase(dirIt);
    }
    ListsChanged();
}

void ZSchedule::Clear() {
    while (!directories_.empty())
        RemoveScheduled(First());
}

void ZSchedule::ResortSchedule(bool byExtension) {
    for (auto& d : directories_)
        SortFiles(*d, byExtension);
    ListsChanged();
}

ScheduleEntry ZSchedule::First() const {
    if (directories_.empty())
        return {};
    return {directories_.front().get(), nullptr};
}

ScheduleEntry ZSchedule::ScheduleNext(ScheduleEntry entry) const {
    if (!entry.directory)
        return {};
    auto dirIt = std::find_if(directories_.begin(), directories_.end(),
                              [&](const auto& d) { return d.get() == entry.directory; });
    if (dirIt == directories_.end())
        return {};
    const auto& files = (*dirIt)->files;
    std::size_t next = 0;
    if (entry.file) {
        auto fileIt = std::find_if(files.begin(), files.end(),
                                   [&](const auto& f) { return f.get() == entry.file; });
        if (fileIt == files.end())
            return {};
        next = static_cast<std::size_t>(fileIt - files.begin()) + 1;
    }
    if (next < files.size())
        return {dirIt->get(), files[next].get()};
    if (++dirIt == directories_.end())
        return {};
    return {dirIt->get(), nullptr};
}

ScheduleEntry ZSchedule::EntryOf(const ZScheduledFile& file) const {
    for (const auto& d : directories_)
        for (const auto& f : d->files)
            if (f.get() == &file)
                return {d.get(), f.get()};
    return {};
}

} // namespace marlinde
