#include "history/ZTelltale.h"

#include "app/Messages.h"
#include "app/UserPrompts.h"
#include "history/DirectoryLock.h"
#include "history/PageEntryList.h"
#include "history/TelltaleFileLayer.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZFileEntry.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace marlinde {

using namespace telltale;

namespace {

// A file larger than this is no telltale file; only its start is read.
constexpr std::size_t kReadLimit = std::size_t{512} << 20;

// Temporary names inside the directory; the leading period keeps them out of
// the file list. Only the lock holder uses them.
constexpr const char* kNewTelltale = ".marlinde.tta.new";
constexpr const char* kNewAutosave = ".autosave.tta.new";

uint32_t Now() {
    const std::time_t t = std::time(nullptr);
    return t > 0 ? static_cast<uint32_t>(t) : 1u;
}

std::array<uint8_t, kKeySize> KeyOf(const uint8_t* recordOrEntry) {
    std::array<uint8_t, kKeySize> key;
    std::memcpy(key.data(), recordOrEntry + kKeyOffset, kKeySize);
    return key;
}

// Link failures that mean the file system has no hard links.
bool NoHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == EXDEV;
}

// A copy of a record's page entries; none without a record.
std::unique_ptr<ZPageEntryIterator> PagesOf(const TelltaleRecordView* r) {
    if (!r)
        return nullptr;
    std::vector<PageEntry> entries(r->pageCount());
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i] = PageEntry{r->page(i), r->signature(i)};
    return std::make_unique<PageEntryList>(std::move(entries));
}

} // namespace

ZTelltale::ZTelltale(ZCurrentDirectory& directory, UserPrompts& prompts,
                     std::function<void(int)> terminate)
    : directory_(directory), prompts_(prompts), terminate_(std::move(terminate)) {}

bool ZTelltale::RetryOrCancel(const std::string& path) {
    const PromptAnswer answer = prompts_.Ask(
        MessageId::TelltaleNotAvailable, PromptButtons::RetryCancel, PromptIcon::Question, path);
    if (answer == PromptAnswer::Retry)
        return true;
    failure_ = kNotAvailableMessage;
    if (terminate_)
        terminate_(kTerminateStatus);
    return false;
}

bool ZTelltale::RetryAfter(int error, const std::string& path) {
    if (error == EWOULDBLOCK)
        return RetryOrCancel(path);
    failure_ = MessageForErrno(error != 0 ? error : EIO);
    prompts_.Notify(MessageOf(failure_), path);
    if (terminate_)
        terminate_(kTerminateStatus);
    return false;
}

int ZTelltale::WaitForLock(DirectoryLock& lock, const std::string& directory) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(lockPatienceMs_);
    int error;
    // Another Marlinde holds the lock only for the length of one read or
    // write: a moment's patience spares the user a question.
    while ((error = lock.TryLock(directory)) == EWOULDBLOCK &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return error;
}

bool ZTelltale::AcquireLock(DirectoryLock& lock) {
    for (;;) {
        const int error = WaitForLock(lock, directory_.Path());
        if (error == 0)
            return true;
        if (!RetryAfter(error, directory_.TelltalePath()))
            return false;
    }
}

bool ZTelltale::ReadFromDisk(TelltaleImage& image, bool& existed) {
    const std::string path = directory_.TelltalePath();
    for (;;) {
        std::vector<uint8_t> bytes;
        const int error = directory_.files().ReadFile(path, bytes, kReadLimit);
        if (error == ENOENT) {
            existed = false;
            image.Clear();
            return true;
        }
        if (error == 0) {
            existed = true;
            image.Parse(std::move(bytes));
            if (image.damaged())
                ReportDamage(image, path, reportedDamage_);
            return true;
        }
        if (!RetryAfter(error, path))
            return false;
    }
}

void ZTelltale::ReportDamage(const TelltaleImage& image, const std::string& path,
                             std::string& reported) {
    // Once per damaged file: the same bytes read again are not reported again.
    uint32_t h = 2166136261u;
    for (uint8_t b : image.bytes())
        h = (h ^ b) * 16777619u;
    const std::string stamp =
        path + '\n' + std::to_string(image.bytes().size()) + '\n' + std::to_string(h);
    if (stamp == reported)
        return;
    reported = stamp;
    prompts_.Notify(MessageId::TelltaleDamaged, path);
}

void ZTelltale::ReportUnreadable(int error, const std::string& path) {
    // Every page-break edit marks again: one message, not one per edit.
    const std::string stamp = path + '\n' + std::to_string(error);
    if (stamp == reportedElsewhere_)
        return;
    reportedElsewhere_ = stamp;
    prompts_.Notify(MessageOf(MessageForErrno(error != 0 ? error : EIO)), path);
}

bool ZTelltale::ImageIsCurrent() {
    TelltaleStamp now;
    return imageStamped_ && known_ && imageDirectory_ == directory_.Path() &&
           directory_.files().Stamp(directory_.TelltalePath(), now) == 0 && now == imageStamp_;
}

int ZTelltale::Load() {
    failure_ = 0;
    TelltaleImage loaded;
    bool read = true;
    bool current = false;
    TelltaleStamp stamp;
    bool stamped = false;
    if (directory_.TelltaleExists()) {
        DirectoryLock lock(directory_.files());
        read = AcquireLock(lock);
        // Read once per version of the file: a load of the file held (as
        // the one before a print or update) costs a look at its stamp.
        current = read && ImageIsCurrent();
        if (read && !current) {
            // Another directory's image would be dropped even if this read
            // failed: it goes first, so that two never share the memory.
            if (imageDirectory_ != directory_.Path())
                image_.Clear();
            bool existed = false;
            stamped = directory_.files().Stamp(directory_.TelltalePath(), stamp) == 0;
            read = ReadFromDisk(loaded, existed);
            stamped = stamped && existed;
        }
    }
    if (!read) {
        // What is held is kept only while it is this directory's history;
        // either way nothing recorded on it is written until a load succeeds.
        if (imageDirectory_ != directory_.Path()) {
            image_.Clear();
            DiscardPending();
            imageDirectory_ = directory_.Path();
        }
        imageStamped_ = false;
        known_ = false;
        loadFailure_ = failure_ != 0 ? failure_ : kNotAvailableMessage;
        return loadFailure_;
    }
    if (!current) {
        image_ = std::move(loaded);
        imageStamp_ = stamp;
        imageStamped_ = stamped;
    }
    imageDirectory_ = directory_.Path();
    DiscardPending();
    known_ = true;
    pendingUnknown_ = false;
    loadFailure_ = 0;
    return 0;
}

int ZTelltale::Adopt(ZTelltale& loaded) {
    if (loaded.loadFailure_ != 0 || !loaded.known_ || loaded.imageDirectory_ != directory_.Path())
        return Load();
    failure_ = 0;
    // The records view the image's bytes, which a move keeps where they are.
    image_ = std::move(loaded.image_);
    loaded.image_.Clear();
    // The version it read: a write finds by it whether the file changed since.
    imageStamp_ = loaded.imageStamp_;
    imageStamped_ = loaded.imageStamped_;
    loaded.imageStamped_ = false;
    imageDirectory_ = directory_.Path();
    DiscardPending();
    known_ = true;
    pendingUnknown_ = false;
    loadFailure_ = 0;
    return 0;
}

TelltaleStatus ZTelltale::Status(const ZFileEntry& file) const {
    const auto key = file.Key();
    const TelltaleRecordView* r = image_.Find(key.data());
    if (!r)
        return TelltaleStatus::NeverPrinted;
    // 0 marks a record that left pages out, whatever the file's time.
    if (r->completeTime() != 0 && r->completeTime() == file.time)
        return TelltaleStatus::Unchanged;
    return TelltaleStatus::Changed;
}

std::optional<ExtensionAttributes> ZTelltale::StoredAttributes(const ZFileEntry& file) const {
    const auto key = file.Key();
    const TelltaleRecordView* r = image_.Find(key.data());
    if (!r)
        return std::nullopt;
    const ExtensionAttributes stored = ExtensionAttributes::Decode(r->attributes());
    // Only a paginated file is recorded, and an unclassified one never is: such
    // a record is damaged. The file is classified again rather than passed
    // over without a word at every run, its record never mended.
    if (stored.category() == static_cast<int>(FileCategory::Unclassified))
        return std::nullopt;
    return stored;
}

std::unique_ptr<ZPageEntryIterator> ZTelltale::StoredPages(const ZFileEntry& file) const {
    const auto key = file.Key();
    return PagesOf(image_.Find(key.data()));
}

std::unique_ptr<ZPageEntryIterator> ZTelltale::StoredPagesIn(const std::string& directory,
                                                             const ZFileEntry& file) {
    if (directory == imageDirectory_)
        return StoredPages(file);
    const std::string path = directory.empty() || directory.back() == '/'
                                 ? directory + "marlinde.tta"
                                 : directory + "/marlinde.tta";
    TelltaleFileLayer& files = directory_.files();
    if (!files.Exists(path))
        return nullptr; // no history there
    // Only read: a failure gives no record, which prints more and never less,
    // so it does not end the program as a failed load or write does. A lock
    // held by another program is asked about as everywhere.
    DirectoryLock lock(files);
    for (;;) {
        const int error = WaitForLock(lock, directory);
        if (error == 0)
            break;
        if (error != EWOULDBLOCK) {
            ReportUnreadable(error, path);
            return nullptr;
        }
        if (!RetryOrCancel(path))
            return nullptr;
    }
    std::vector<uint8_t> bytes;
    const int error = files.ReadFile(path, bytes, kReadLimit);
    lock.Release();
    if (error == ENOENT)
        return nullptr;
    if (error != 0) {
        ReportUnreadable(error, path);
        return nullptr;
    }
    TelltaleImage image;
    image.Parse(std::move(bytes));
    if (image.damaged()) {
        // Its intact records may still be the file's, but nothing of it is
        // trusted to pass a page over.
        ReportDamage(image, path, reportedElsewhere_);
        return nullptr;
    }
    const auto key = file.Key();
    return PagesOf(image.Find(key.data()));
}

std::size_t ZTelltale::Record(const ZFileEntry& file, const ExtensionAttributes& attributes,
                              std::unique_ptr<ZPageEntryIterator> allPages,
                              std::unique_ptr<ZPageEntryIterator> printedPages) {
    static_assert(ExtensionAttributes::kSize == kAttributesSize);
    const auto key = file.Key();
    if (!known_)
        pendingUnknown_ = true;
    const TelltaleRecordView* old = image_.Find(key.data());
    std::size_t kept = 0;
    pending_.push_back(MakeRecord(file, attributes.Encode().data(), allPages.get(),
                                  printedPages.get(), old, &kept));
    std::erase(blindEmpty_, key);
    if (old == nullptr &&
        TelltaleRecordView{pending_.back().data(), pending_.back().size()}.pageCount() == 0)
        blindEmpty_.push_back(key);
    return kept;
}

std::vector<uint8_t> ZTelltale::MakeRecord(const ZFileEntry& file, const uint8_t* attributes,
                                           ZPageEntryIterator* allPages,
                                           ZPageEntryIterator* printedPages,
                                           const TelltaleRecordView* old,
                                           std::size_t* printedKept) {
    std::vector<uint8_t> record(kRecordHead);
    file.Encode(record.data());
    Put32(record.data() + kCompleteTimeOffset, 0);
    std::memcpy(record.data() + kAttributesOffset, attributes, kAttributesSize);

    const std::size_t oldCount = old ? old->pageCount() : 0;
    std::size_t o = 0;
    std::size_t appended = 0;
    std::size_t kept = 0;
    auto append = [&](int32_t page, uint32_t signature) {
        uint8_t entry[kPageEntrySize];
        Put32(entry, static_cast<uint32_t>(page));
        Put32(entry + 4, signature);
        record.insert(record.end(), entry, entry + kPageEntrySize);
        ++appended;
    };

    const PageEntry* printed = printedPages ? printedPages->Next(nullptr) : nullptr;
    const PageEntry* p = allPages ? allPages->Next(nullptr) : nullptr;
    for (; p; p = allPages->Next(p)) {
        // A record holds no more than one block can carry; the pages beyond
        // count as not up to date, so the file is not complete on paper.
        if (appended == kMaxPageEntries)
            break;
        while (printed && printed->page < p->page)
            printed = printedPages->Next(printed);
        if (printed && printed->page == p->page) {
            append(printed->page, printed->signature);
            ++kept;
            continue;
        }
        while (o < oldCount && old->page(o) < p->page)
            ++o;
        if (o < oldCount && old->page(o) == p->page && old->signature(o) != p->signature)
            ++o;
        if (o < oldCount && old->page(o) == p->page && old->signature(o) == p->signature)
            append(old->page(o), old->signature(o));
    }
    Put16(record.data() + kPageCountOffset, static_cast<uint16_t>(appended));
    if (allPages && appended == allPages->Count())
        Put32(record.data() + kCompleteTimeOffset, file.time);
    if (printedKept != nullptr)
        *printedKept = kept;
    return record;
}

bool ZTelltale::ProduceTemporary(const std::function<int(int fd)>& produce,
                                 const std::string& tempPath, unsigned mode) {
    for (;;) {
        directory_.files().Remove(tempPath); // a leftover of a crash
        int fd = -1;
        int error = directory_.files().CreateNew(tempPath, mode, fd);
        if (error == 0) {
            error = produce(fd);
            if (error == 0)
                error = directory_.files().Sync(fd);
            const int closed = directory_.files().Close(fd);
            if (error == 0)
                error = closed;
            if (error == 0)
                return true;
            directory_.files().Remove(tempPath);
        }
        if (!RetryAfter(error, directory_.TelltalePath()))
            return false;
    }
}

bool ZTelltale::RotateToAutosave() {
    const std::string telltalePath = directory_.TelltalePath();
    const std::string newAutosave = directory_.Join(kNewAutosave);
    for (;;) {
        // A second name for the old file first, then a rename over the old
        // fallback copy: neither name is ever missing.
        directory_.files().Remove(newAutosave);
        int error = directory_.files().Link(telltalePath, newAutosave);
        if (NoHardLinks(error)) {
            unsigned mode = 0644;
            directory_.files().Mode(telltalePath, mode);
            // Copied piece by piece: the old file is not held in memory.
            const auto copy = [&](int fd) { return directory_.files().CopyInto(telltalePath, fd); };
            if (!ProduceTemporary(copy, newAutosave, mode))
                return false;
            error = 0;
        }
        if (error == 0)
            error = directory_.files().Rename(newAutosave, directory_.AutosavePath());
        if (error == 0) {
            // A rename between two names of one file leaves both in place.
            directory_.files().Remove(newAutosave);
            return true;
        }
        directory_.files().Remove(newAutosave);
        if (!RetryAfter(error, telltalePath))
            return false;
    }
}

int ZTelltale::Write() {
    failure_ = 0;
    if (!directory_.IsWritable()) {
        DiscardPending();
        return 0;
    }
    if (pendingUnknown_) {
        // Made without the file's history (its load was given up): written,
        // they would put fewer pages in place of the stored ones.
        DiscardPending();
        pendingUnknown_ = false;
        return loadFailure_ != 0 ? loadFailure_ : kNotAvailableMessage;
    }
    DirectoryLock lock(directory_.files());
    if (!AcquireLock(lock))
        return failure_;

    // Merge with the file as it is now, not as it was loaded: another Marlinde
    // may have written since. Unless it has, the records held are the file's.
    TelltaleImage disk;
    bool existed = true;
    const bool current = ImageIsCurrent();
    if (!current && !ReadFromDisk(disk, existed))
        return failure_;
    const TelltaleImage& source = current ? image_ : disk;

    std::vector<ZFileEntry> present;
    const bool listed =
        ZFileEntry::SearchDirectory(directory_.Path(), kAttrReadOnly | kAttrArchive, present) == 0;
    std::vector<std::array<uint8_t, kKeySize>> presentKeys;
    presentKeys.reserve(present.size());
    for (const ZFileEntry& e : present)
        presentKeys.push_back(e.Key());
    std::sort(presentKeys.begin(), presentKeys.end());

    // Pending in name order; a file recorded twice keeps its later record.
    std::vector<TelltaleRecordView> pending;
    for (const auto& r : pending_)
        pending.push_back(TelltaleRecordView{r.data(), r.size()});
    std::stable_sort(pending.begin(), pending.end(), [](const auto& a, const auto& b) {
        return CompareKeys(a.key(), b.key()) < 0;
    });
    std::vector<TelltaleRecordView> unique;
    for (const auto& r : pending) {
        if (!unique.empty() && CompareKeys(unique.back().key(), r.key()) == 0)
            unique.back() = r;
        else
            unique.push_back(r);
    }

    std::vector<TelltaleRecordView> merged;
    const auto& stored = source.records();
    std::size_t s = 0, q = 0;
    while (s < stored.size() || q < unique.size()) {
        const int c = s == stored.size()   ? 1
                      : q == unique.size() ? -1
                                           : CompareKeys(stored[s].key(), unique[q].key());
        if (c < 0) {
            // A file no longer there loses its record. When the directory
            // could not be listed nothing is known to be gone.
            const auto key = KeyOf(stored[s].bytes);
            if (!listed || std::binary_search(presentKeys.begin(), presentKeys.end(), key))
                merged.push_back(stored[s]);
            ++s;
            continue;
        }
        // A record without a page made without the stored one says nothing
        // about it: the stored record stays.
        if (unique[q].pageCount() != 0)
            merged.push_back(unique[q]);
        else if (c == 0 && std::find(blindEmpty_.begin(), blindEmpty_.end(),
                                     KeyOf(unique[q].bytes)) != blindEmpty_.end())
            merged.push_back(stored[s]);
        if (c == 0)
            ++s;
        ++q;
    }

    const uint32_t created = source.created() != 0 ? source.created() : Now();
    // A record that could never be read back whole is not written.
    std::erase_if(merged, [](const TelltaleRecordView& r) {
        return r.size < kRecordHead || r.size > kMaxBlockLength - kBlockHeader;
    });

    const std::string telltalePath = directory_.TelltalePath();
    const std::string tempPath = directory_.Join(kNewTelltale);
    unsigned mode = 0666; // as any new file: the umask decides
    if (existed)
        directory_.files().Mode(telltalePath, mode);
    // Block by block: the new file is never held whole beside the old one.
    const auto produce = [&](int fd) {
        return TelltaleImage::StreamBlocks(created, merged, [&](const std::vector<uint8_t>& block) {
            return directory_.files().Write(fd, block.data(), block.size());
        });
    };
    if (!ProduceTemporary(produce, tempPath, mode))
        return failure_;
    if (existed && !RotateToAutosave()) {
        directory_.files().Remove(tempPath);
        return failure_;
    }
    for (;;) {
        const int error = directory_.files().Rename(tempPath, telltalePath);
        if (error == 0)
            break;
        if (!RetryAfter(error, telltalePath)) {
            directory_.files().Remove(tempPath);
            return failure_;
        }
    }
    // The new file is in place; until the directory is on disk a crash may
    // still bring back the old one, which the user is told.
    const int synced = directory_.files().SyncDirectory(lock.fd());

    // The image becomes the file written: the records it held, those read
    // and the pending ones, without a copy of either.
    if (!current)
        image_ = std::move(disk);
    image_.Replace(created, std::move(merged), std::move(pending_));
    DiscardPending();
    imageDirectory_ = directory_.Path();
    imageStamped_ = directory_.files().Stamp(telltalePath, imageStamp_) == 0;
    known_ = true;
    directory_.RefreshExistence();
    if (synced != 0 && synced != EINVAL) {
        failure_ = MessageForErrno(synced);
        prompts_.Notify(MessageOf(failure_), telltalePath);
        return failure_;
    }
    return 0;
}

int ZTelltale::RestoreFallback() {
    directory_.RefreshExistence();
    if (!directory_.AutosaveExists())
        return 0;
    failure_ = 0;
    DirectoryLock lock(directory_.files());
    if (!AcquireLock(lock))
        return failure_;
    // One rename replaces marlinde.tta: the directory is never without one.
    for (;;) {
        const int error =
            directory_.files().Rename(directory_.AutosavePath(), directory_.TelltalePath());
        if (error == 0 || error == ENOENT)
            break;
        if (!RetryAfter(error, directory_.AutosavePath()))
            return failure_;
    }
    const int synced = directory_.files().SyncDirectory(lock.fd());
    lock.Release();
    directory_.RefreshExistence();
    if (const int loaded = Load(); loaded != 0)
        return loaded;
    if (synced != 0 && synced != EINVAL) {
        failure_ = MessageForErrno(synced);
        prompts_.Notify(MessageOf(failure_), directory_.TelltalePath());
        return failure_;
    }
    return 0;
}

} // namespace marlinde
