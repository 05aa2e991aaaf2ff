#pragma once

#include "app/ExtensionAttributes.h"
#include "engine/PaginationOutcome.h"
#include "engine/PaginationWorkers.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZFileEntry.h"
#include "history/ZTelltale.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marlinde {

class ZApp;
class ZOverview;
struct ZScheduledFile;

// A directory of a batch run looked at before its turn, so that the workers
// paginate its files while the directories before it are still scheduled
// and reported: its telltale read, its files listed and handed to the
// workers. It asks nothing: a telltale that cannot be read at once (or is
// damaged), a listing that fails, or a file whose category would be asked
// ends the look there, and the directory's turn does the rest the ordinary
// way, questions in order. At the turn the telltale read here becomes the
// current directory's (ZCurrentDirectory::Set) and ZOverview::ScheduleFiles
// takes the files paginated here whose entry and attributes are still the
// ones it would paginate with.
class DirectoryPreview {
public:
    // Lists the files of the directory `overview` shows, in schedule order;
    // 0 or the message id of a listing that failed.
    using Lister = std::function<int(ZOverview& overview, std::vector<ZFileEntry>& entries)>;

    DirectoryPreview(ZApp& app, const std::string& path, PaginationWorkers& workers,
                     const Lister& list);
    // The workers' part is finished first (what they work on goes).
    ~DirectoryPreview();
    DirectoryPreview(const DirectoryPreview&) = delete;
    DirectoryPreview& operator=(const DirectoryPreview&) = delete;

    const std::string& Path() const { return directory_.Path(); }
    // The telltale was read without a question: the preview can stand in.
    bool Usable() const { return usable_; }
    // Files handed to the workers.
    std::size_t Files() const;
    // What the lister gave, and the settings it listed with (the turn takes
    // the listing when they are still the same).
    const std::vector<ZFileEntry>& Entries() const { return entries_; }
    const std::string& ListedWith() const { return listedWith_; }
    // The settings a listing depends on, as text.
    static std::string ListingSettings(const ZApp& app);
    // Files TakeFile gave.
    std::size_t Taken() const { return taken_; }
    // Files the workers have not finished yet.
    std::size_t FilesPending() const;

    // For the turn: waits for the workers, then gives the telltale read here
    // (to be adopted by the current directory's) — once.
    ZTelltale& TakeTelltale();
    // The file paginated here for `entry` with `attributes` in a directory
    // of this writability, or none (then the caller paginates it itself).
    // Only after TakeTelltale.
    std::unique_ptr<ZScheduledFile> TakeFile(const ZFileEntry& entry,
                                             const ExtensionAttributes& attributes, bool writable,
                                             PaginationOutcome& status);

private:
    struct Slot;

    ZApp& app_;
    class QuietPrompts;
    std::unique_ptr<QuietPrompts> prompts_;
    ZCurrentDirectory directory_;
    ZTelltale telltale_;
    std::unique_ptr<ZOverview> overview_;
    bool usable_ = false;
    std::vector<ZFileEntry> entries_;
    std::string listedWith_;
    std::vector<Slot> slots_;
    std::size_t cursor_ = 0; // where TakeFile looks first
    std::size_t taken_ = 0;
    std::shared_ptr<PaginationWorkers::Batch> batch_;
};

} // namespace marlinde
