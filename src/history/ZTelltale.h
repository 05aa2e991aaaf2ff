#pragma once

#include "app/ExtensionAttributes.h"
#include "app/MessageId.h"
#include "engine/TelltaleStatus.h"
#include "engine/ZPageEntryIterator.h"
#include "history/TelltaleFileLayer.h"
#include "history/TelltaleImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marlinde {

class DirectoryLock;
class UserPrompts;
class ZCurrentDirectory;
class ZFileEntry;

// The telltale file of the current directory in memory: the records read by the
// last Load, and the records made by print and update since then. Every access
// to the file holds an exclusive lock on its directory; a write merges with the
// file as it is on disk once it holds the lock, produces the complete new file
// under a temporary name, and only then rotates the old one to autosave.tta.
class ZTelltale {
public:
    // Message ids used here.
    static constexpr int kNotAvailableMessage = Id(MessageId::TelltaleNotAvailable);
    static constexpr int kDamagedMessage = Id(MessageId::TelltaleDamaged);
    // The exit status when the user ends the program at the Retry/Cancel question.
    static constexpr int kTerminateStatus = 3;

    // Cancel at the Retry/Cancel question calls `terminate` (the application
    // object's termination action). When it returns, the operation stops and
    // gives kNotAvailableMessage, leaving the files as they were.
    ZTelltale(ZCurrentDirectory& directory, UserPrompts& prompts,
              std::function<void(int)> terminate);
    // How long a lock held by another process is waited for before the user
    // is asked.
    void SetLockPatience(int milliseconds) { lockPatienceMs_ = milliseconds; }

    // Reads the current directory's telltale file and drops what was held
    // before, pending records included. 0, or the message id of a read given
    // up: then what was held stays as it was when it was this directory's
    // (else it is dropped), and no record made until the next good load is
    // written.
    int Load();
    // Takes what `loaded` (another telltale of this directory, its Load
    // successful) read, as Load would have read it then; `loaded` is left
    // empty. 0.
    int Adopt(ZTelltale& loaded);
    TelltaleStatus Status(const ZFileEntry& file) const;
    // The attributes the file was last printed or updated with, byte for byte;
    // none when they say it was never classified (a damaged record).
    std::optional<ExtensionAttributes> StoredAttributes(const ZFileEntry& file) const;
    // A copy of the stored record's page entries; none without a record.
    std::unique_ptr<ZPageEntryIterator> StoredPages(const ZFileEntry& file) const;
    // The stored record's page entries in the telltale file of `directory`,
    // which need not be current: read under that directory's lock, with
    // nothing kept and nothing written. None without a record, and none when
    // that file is damaged or cannot be read (said once): every page then
    // counts as changed. Asks, and is meant only for, the program's thread.
    std::unique_ptr<ZPageEntryIterator> StoredPagesIn(const std::string& directory,
                                                      const ZFileEntry& file);

    // Makes a pending record for a paginated file from its pages now, the pages
    // just printed (or marked up to date) and the stored record. Gives how
    // many of the printed pages the record holds: fewer than were printed
    // when the file has more pages than a record can hold.
    std::size_t Record(const ZFileEntry& file, const ExtensionAttributes& attributes,
                       std::unique_ptr<ZPageEntryIterator> allPages,
                       std::unique_ptr<ZPageEntryIterator> printedPages);
    // The record Record makes, given the stored record (or none); `printedKept`
    // takes the number of printed pages it holds.
    static std::vector<uint8_t> MakeRecord(const ZFileEntry& file, const uint8_t* attributes,
                                           ZPageEntryIterator* allPages,
                                           ZPageEntryIterator* printedPages,
                                           const TelltaleRecordView* old,
                                           std::size_t* printedKept = nullptr);
    // Merges the pending records into the directory's telltale file and loads
    // the result. 0, or a message id when the write was given up (or, once
    // the new file is in place, could not be flushed to disk). A pending
    // record without a page removes the file's stored record only when it
    // was made from that record (its pages all out of date); made without
    // it, the stored record stays as it is.
    int Write();
    void DiscardPending() {
        pending_.clear();
        blindEmpty_.clear();
    }

    // Puts autosave.tta in the place of marlinde.tta and loads it. 0, or a
    // message id when given up; nothing happens without a fallback copy.
    int RestoreFallback();

    uint32_t created() const { return image_.created(); }
    std::size_t StoredCount() const { return image_.records().size(); }
    std::size_t PendingCount() const { return pending_.size(); }
    // Whether the last file read was damaged (its intact records are kept).
    bool LoadedDamaged() const { return image_.damaged(); }

private:
    // Asks the Retry/Cancel question naming `path`; false after Cancel.
    bool RetryOrCancel(const std::string& path);
    // After a step failed with `error` on `path`: true to try it again. Only
    // a lock held by another program asks the Retry/Cancel question; any
    // other failure shows the message for its errno and is given up as
    // Cancel gives it up. failure_ says why it was given up.
    bool RetryAfter(int error, const std::string& path);
    // One lock of `directory`, waiting a moment while another holds it: 0
    // or the errno of the last attempt.
    int WaitForLock(DirectoryLock& lock, const std::string& directory);
    bool AcquireLock(DirectoryLock& lock);
    // Reads marlinde.tta under the lock; false when given up.
    bool ReadFromDisk(TelltaleImage& image, bool& existed);
    void ReportDamage(const TelltaleImage& image, const std::string& path, std::string& reported);
    // A failure reading another directory's telltale, said once in a row.
    void ReportUnreadable(int error, const std::string& path);
    // The complete new file under its temporary name; false when given up.
    // `produce` writes the content to the descriptor it gets (0 or an errno).
    bool ProduceTemporary(const std::function<int(int fd)>& produce, const std::string& tempPath,
                          unsigned mode);
    bool RotateToAutosave();
    // Whether the file on disk (under the lock) is still the one image_
    // holds, so that it need not be read again.
    bool ImageIsCurrent();

    ZCurrentDirectory& directory_;
    UserPrompts& prompts_;
    std::function<void(int)> terminate_;
    // On a loaded machine one access of another Marlinde can take seconds.
    int lockPatienceMs_ = 5000;

    TelltaleImage image_;
    std::string imageDirectory_; // whose records image_ holds
    // The version of marlinde.tta that image_ holds, when known.
    TelltaleStamp imageStamp_;
    bool imageStamped_ = false;
    // False from a load given up to the next good one: records made then
    // had no history to build on.
    bool known_ = true;
    bool pendingUnknown_ = false;
    int loadFailure_ = 0;
    int failure_ = 0;
    std::vector<std::vector<uint8_t>> pending_;
    // Keys whose latest pending record has no page and was made without a
    // stored record: it knows nothing that could remove one.
    std::vector<std::array<uint8_t, telltale::kKeySize>> blindEmpty_;
    std::string reportedDamage_;
    // The last trouble said of another directory's telltale file.
    std::string reportedElsewhere_;
};

} // namespace marlinde
