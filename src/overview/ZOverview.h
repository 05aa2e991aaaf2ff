#pragma once

#include "engine/PaginationOutcome.h"
#include "history/ZFileEntry.h"
#include "overview/SoftPageWalk.h"
#include "overview/ZSchedule.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace marlinde {

class DirectoryPreview;
class PaginationWorkers;
class UserPrompts;
class ZApp;
class ZCurrentDirectory;
class ZSourceFile;
class ZTelltale;
struct PaginationContext;

// What scheduling a file came to, for the caller going through a list.
enum class ScheduleResult {
    Scheduled, // it is (or already was) scheduled
    Skipped,   // not scheduled; further files may follow
    Stop,      // not scheduled, and no further file should be tried
};

// The directory overview's model, shared by the whole program: the file list
// of the current directory with its filter and order, and the schedule list.
// Windows hear the schedule's changes as its observers (ScheduleObserver).
class ZOverview {
public:
    ZOverview(ZApp& app, ZCurrentDirectory& directory, ZTelltale& telltale,
              PaginationContext& pagination);
    ~ZOverview();
    ZOverview(const ZOverview&) = delete;
    ZOverview& operator=(const ZOverview&) = delete;

    // Rebuilds the file list of the current directory. 0, or the message id
    // of a directory that cannot be read (the list is then empty).
    int FillFileList();
    // The same from the directory's entries as a listing gave them (ZFileEntry::
    // SearchDirectory with kListingMask), made elsewhere, on another thread say.
    void FillFileListFrom(std::vector<ZFileEntry> found);
    static constexpr unsigned kListingMask = kAttrReadOnly | kAttrDirectory | kAttrArchive;
    const std::vector<ZFileEntry>& fileList() const { return fileList_; }
    unsigned filesShown() const { return filesShown_; }

    // Schedules a file of the current directory: Scheduled when it is (or
    // already was) scheduled, Skipped when it was not but the caller may go
    // on with further files, Stop when the caller should stop. When
    // Scheduled, `scheduled` (when given) is the file's entry in the
    // schedule, so that the caller need not look for it again.
    ScheduleResult ScheduleFile(const ZFileEntry& entry, ZScheduledFile** scheduled = nullptr);

    // What ScheduleFiles tells of each entry, in order: ScheduleFile's result
    // and the file scheduled. False stops: later entries are not scheduled.
    using ScheduleReport = std::function<bool(const ZFileEntry& entry, ScheduleResult result,
                                              ZScheduledFile* scheduled)>;
    // Schedules entries of the current directory as ScheduleFile does, one
    // after the other. With `workers`, the files up to the next one that
    // needs a question are paginated on them at once; the results, the
    // questions and their order stay those of one ScheduleFile after the
    // other. The files paginated there keep the workers' contexts.
    // With `preview` (whose telltale the current directory adopted), the
    // files it paginated are taken as they are where their entry and
    // attributes still match.
    void ScheduleFiles(const std::vector<ZFileEntry>& entries, PaginationWorkers* workers,
                       const ScheduleReport& report, DirectoryPreview* preview = nullptr);

    ZScheduleDirectory* FindScheduleDirectory(const std::string& path) const {
        return schedule_.FindScheduleDirectory(path);
    }
    // The scheduled file of the current directory with this entry's name.
    ZScheduledFile* FindScheduledFile(const ZFileEntry& entry) const;
    // The file's print selection when it is scheduled, else 0.
    int ScheduledState(const ZFileEntry& entry) const;
    void RemoveScheduled(ScheduleEntry entry) { schedule_.RemoveScheduled(entry); }
    void ResortSchedule();
    ScheduleEntry ScheduleNext(ScheduleEntry entry) const { return schedule_.ScheduleNext(entry); }
    int writableDirectories() const { return schedule_.writableDirectories(); }

    // After the application becomes active again: files changed on disk are
    // paginated again (FileRepaginated), files that cannot be any more leave
    // the schedule, and the lists are drawn anew. Gives whether files were
    // removed (the overview then comes to the front).
    bool RevalidateSchedule();

    // "80x63, tab 4 (3 files shown)."
    std::string DescriptionLine() const;

    ZSchedule& schedule() { return schedule_; }
    const ZSchedule& schedule() const { return schedule_; }
    // The walk across the schedule's soft page breaks.
    SoftPageWalk& softPages() { return softPages_; }

    // Whether the FileDisplay filter shows this file (directories always
    // show); To print is not applied here.
    static bool FilterShows(const ZFileEntry& entry, int fileDisplay,
                            const std::string& standardList, const std::string& specialList);

private:
    bool ByExtension() const;
    // ScheduleFile; `keepDirectory`: another file of the directory follows,
    // so its reader keeps the directory open (ScheduleFiles closes it).
    ScheduleResult ScheduleFile(const ZFileEntry& entry, ZScheduledFile** scheduled,
                                bool keepDirectory);
    // After pagination of a file just added: Scheduled and `scheduled` set,
    // or the file leaves the schedule and ScheduleFile's result for it is given.
    ScheduleResult SettleScheduled(ZScheduleDirectory& dir, ZScheduledFile& file,
                                   PaginationOutcome status, ZScheduledFile** scheduled);

    ZApp& app_;
    ZCurrentDirectory& directory_;
    ZTelltale& telltale_;
    PaginationContext& pagination_;

    std::vector<ZFileEntry> fileList_;
    unsigned filesShown_ = 0;
    ZSchedule schedule_;
    SoftPageWalk softPages_{schedule_, pagination_};
};

// "%ux%u, tab %u (%u %s shown)." with "file" for one file, "files" otherwise.
std::string FormatDescriptionLine(unsigned lineWidth, unsigned linesPerPage, unsigned tab,
                                  unsigned filesShown);

} // namespace marlinde
