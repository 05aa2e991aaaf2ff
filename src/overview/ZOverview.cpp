/*
 * Builds the current directory's file list, filtered and sorted, and takes files from it into the
 * schedule, paginating each on the way. A file paginated here is added to the schedule first;
 * SettleScheduled then keeps it or takes it out again and tells the caller whether to go on.
 * ScheduleFiles does this for a whole list, paginating on workers window by window but adding and
 * reporting on the calling thread in list order. RevalidateSchedule later compares the stored file
 * times with the disk and paginates changed files again. Lookups by entry go through directory_'s
 * path, so an entry is only meaningful while its own directory is the current one.
 */
#include "overview/ZOverview.h"

#include "app/ExtensionAttributes.h"
#include "app/FileNames.h"
#include "app/MessageId.h"
#include "app/StandardList.h"
#include "app/UserPrompts.h"
#include "engine/PaginationContext.h"
#include "engine/PaginationWorkers.h"
#include "engine/ZSourceFile.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZTelltale.h"
#include "overview/DirectoryPreview.h"
#include "overview/SourceFileFacts.h"
#include "session/ZApp.h"

#include <algorithm>
#include <cstdio>

namespace marlinde {

std::string FormatDescriptionLine(unsigned lineWidth, unsigned linesPerPage, unsigned tab,
                                  unsigned filesShown) {
    // Four 32-bit numbers of up to 10 digits plus 23 fixed characters and the terminator need 64
    // bytes, so 96 leaves room; snprintf would cut a longer text short.
    char text[96];
    std::snprintf(text, sizeof text, "%ux%u, tab %u (%u %s shown).", lineWidth, linesPerPage, tab,
                  filesShown, filesShown == 1 ? "file" : "files");
    return text;
}

ZOverview::ZOverview(ZApp& app, ZCurrentDirectory& directory, ZTelltale& telltale,
                     PaginationContext& pagination)
    : app_(app), directory_(directory), telltale_(telltale), pagination_(pagination) {}

ZOverview::~ZOverview() = default;

bool ZOverview::ByExtension() const {
    return app_.groupByExtension() != 0;
}

bool ZOverview::FilterShows(const ZFileEntry& entry, int fileDisplay,
                            const std::string& standardList, const std::string& specialList) {
    if (!entry.IsFile())
        return true;
    // The profile value may be anything; exactly one filter bit is meant,
    // and the lowest one set wins. None set means the default, Standard.
    if (fileDisplay & ZApp::kDisplayAll)
        return true;
    const std::string text = entry.Text();
    // Specific counts only while the Standard bit is clear: with both set, or neither, the test
    // below decides.
    if (!(fileDisplay & ZApp::kDisplayStandard) && (fileDisplay & ZApp::kDisplaySpecific))
        return MatchWildcardList(text, specialList);
    const std::string ext = ExtensionAttributes::AttributeExtension(text);
    // A file matching both lists is left out here, so under Standard a file never shows that
    // Specific would show.
    return !FindStandardEntry(standardList, ext).empty() && !MatchWildcardList(text, specialList);
}

int ZOverview::FillFileList() {
    std::vector<ZFileEntry> found;
    const int failed = ZFileEntry::SearchDirectory(directory_.Path(), kListingMask, found);
    if (failed != 0) {
        // The list is emptied so that it cannot go on showing entries of the directory listed
        // before.
        fileList_.clear();
        filesShown_ = 0;
        return failed;
    }
    FillFileListFrom(std::move(found));
    return 0;
}

void ZOverview::FillFileListFrom(std::vector<ZFileEntry> found) {
    fileList_.clear();
    filesShown_ = 0;
    const int display = app_.fileDisplay();
    for (auto& entry : found) {
        if (!FilterShows(entry, display, app_.standardList(), app_.specialList()))
            continue;
        if (entry.IsFile()) {
            // To print drops files the telltale holds to be unchanged. The telltale is asked after
            // the filter, so just for files that passed it, and before the count, so a dropped
            // file is not in filesShown_.
            if ((display & ZApp::kDisplayToPrint) &&
                telltale_.Status(entry) == TelltaleStatus::Unchanged)
                continue;
            ++filesShown_;
        }
        // The entry is moved from here, so every test on it has to come earlier in the loop.
        fileList_.push_back(std::move(entry));
    }
    const bool byExtension = ByExtension();
    // Stable, so entries that compare equal keep the order in which the listing gave them.
    std::stable_sort(fileList_.begin(), fileList_.end(),
                     [byExtension](const ZFileEntry& a, const ZFileEntry& b) {
                         return FileListLess(a, b, byExtension);
                     });
}

ZScheduledFile* ZOverview::FindScheduledFile(const ZFileEntry& entry) const {
    // Only looks the directory up, unlike ScheduleFile, which makes it: asking about a file leaves
    // the schedule as it was. Null means either the directory or the file is not in it.
    const ZScheduleDirectory* dir = schedule_.FindScheduleDirectory(directory_.Path());
    return dir ? schedule_.FindFile(*dir, entry) : nullptr;
}

int ZOverview::ScheduledState(const ZFileEntry& entry) const {
    const ZScheduledFile* file = FindScheduledFile(entry);
    return file ? ScheduledPrintSelection(*file) : 0;
}

ScheduleResult ZOverview::ScheduleFile(const ZFileEntry& entry, ZScheduledFile** scheduled) {
    return ScheduleFile(entry, scheduled, false);
}

ScheduleResult ZOverview::ScheduleFile(const ZFileEntry& entry, ZScheduledFile** scheduled,
                                       bool keepDirectory) {
    if (scheduled)
        *scheduled = nullptr;
    if (!entry.IsFile())
        return ScheduleResult::Skipped;
    ZScheduleDirectory& dir =
        schedule_.MakeScheduleDirectory(directory_.Path(), directory_.IsWritable());
    // A file already in the schedule is handed back as it stands, without another pagination or
    // question.
    if (ZScheduledFile* found = schedule_.FindFile(dir, entry)) {
        if (scheduled)
            *scheduled = found;
        return ScheduleResult::Scheduled;
    }
    ZScheduledFile& file = schedule_.AddFile(
        dir, entry, MakeScheduledFile(app_, pagination_, telltale_, directory_, entry),
        ByExtension());
    // The source is closed after this whatever the outcome, and before SettleScheduled, which may
    // put up a message and wait for the answer.
    const PaginationOutcome status = PaginateScheduled(file, telltale_);
    if (keepDirectory)
        CloseScheduledSourceKeepingDirectory(pagination_);
    else
        CloseScheduledSource(pagination_);
    return SettleScheduled(dir, file, status, scheduled);
}

// Expects the file to be in the schedule already. `scheduled` is written only on success, so the
// caller must have set it to null beforehand.
ScheduleResult ZOverview::SettleScheduled(ZScheduleDirectory& dir, ZScheduledFile& file,
                                          PaginationOutcome status, ZScheduledFile** scheduled) {
    if (status.Paginated()) {
        if (scheduled)
            *scheduled = &file;
        return ScheduleResult::Scheduled;
    }
    // Copied while the file is still scheduled; `file` must not be used after the removal, yet the
    // message below needs the name.
    const std::string name = file.entry.Text();
    schedule_.RemoveScheduled({&dir, &file});
    // A binary file declined lets the list go on; a cancelled question (or a
    // busy or unsettled scan) stops it.
    if (!status.IsMessage())
        return status == PaginationResult::DeclinedBinary ? ScheduleResult::Skipped
                                                          : ScheduleResult::Stop;
    // OK gives Skipped and Cancel gives Stop. The file is out of the schedule by now, so the
    // answer decides only about the files after it.
    const PromptAnswer answer = app_.prompts().Ask(status.Message(), PromptButtons::OkCancel,
                                                   PromptIcon::Exclamation, name);
    return answer == PromptAnswer::Ok ? ScheduleResult::Skipped : ScheduleResult::Stop;
}

void ZOverview::ScheduleFiles(const std::vector<ZFileEntry>& entries, PaginationWorkers* workers,
                              const ScheduleReport& report, DirectoryPreview* preview) {
    // Reported as soon as a few are done, so that a listing keeps flowing.
    constexpr std::size_t kWindow = 512;
    // The files read here one after the other kept their directory open.
    struct CloseAtEnd {
        PaginationContext& pagination;
        // A destructor, because a report that returns false leaves the method from inside the
        // loop.
        ~CloseAtEnd() { CloseScheduledSource(pagination); }
    } closeAtEnd{pagination_};
    // One entry's way through a window: `found` for a file already scheduled, `file` for one to be
    // added, neither for an entry that is not a file. `entry` points into the caller's vector,
    // which must stay unchanged throughout.
    struct Pending {
        const ZFileEntry* entry = nullptr;
        ZScheduledFile* found = nullptr;      // already scheduled
        std::unique_ptr<ZScheduledFile> file; // to paginate
        ExtensionAttributes attributes;
        PaginationOutcome status;
        bool paginated = false; // by the preview
    };
    std::size_t next = 0;
    while (next < entries.size()) {
        std::vector<Pending> window;
        // Without workers, or with just one, the window stays empty and each round schedules a
        // single file at the end of the loop.
        if (workers && workers->Count() > 1) {
            // Each file's attributes are settled here, on this thread, in
            // order; a file that needs a question ends the window and goes
            // the ordinary way below.
            const std::string path = directory_.Path();
            const bool writable = directory_.IsWritable();
            while (next < entries.size() && window.size() < kWindow) {
                const ZFileEntry& entry = entries[next];
                Pending p;
                p.entry = &entry;
                if (entry.IsFile()) {
                    p.found = FindScheduledFile(entry);
                    if (!p.found) {
                        // Leaves `next` on this file, so the ordinary way below picks it up. With
                        // a question at index 10, the window holds 0 to 9, file 10 is scheduled
                        // alone and the next window starts at 11.
                        if (ScheduledAttributesAsk(app_, telltale_, entry))
                            break;
                        p.attributes = ScheduledAttributes(app_, telltale_, entry);
                        if (preview)
                            p.file = preview->TakeFile(entry, p.attributes, writable, p.status);
                        if (p.file) {
                            p.paginated = true;
                            // A file from the preview skips the PaginateScheduled call below,
                            // where the others are given telltale_.
                            AttachScheduledHistory(*p.file, telltale_);
                        } else {
                            p.file = std::make_unique<ZScheduledFile>();
                            p.file->entry = entry;
                        }
                    }
                }
                // Entries that are not files go in too, so that they are reported as Skipped in
                // their place.
                window.push_back(std::move(p));
                ++next;
            }
            // Each source is made on the context of the worker that
            // paginates it, and keeps it.
            const bool toDo = std::any_of(window.begin(), window.end(),
                                          [](const Pending& p) { return p.file && !p.paginated; });
            // Run must have finished every index before it returns: the tasks refer to `window`
            // and `path`, and the loop after it reads each status. Each task writes to its own
            // element, and the vector must not grow meanwhile.
            if (toDo)
                workers->Run(window.size(), [&](int worker, std::size_t i) {
                    Pending& p = window[i];
                    if (!p.file || p.paginated)
                        return;
                    PaginationContext& context = workers->Context(worker);
                    p.file->source =
                        std::make_unique<ZSourceFile>(context, path, p.entry->Text(), p.attributes);
                    p.file->source->SetDirectoryWritable(writable);
                    p.status = PaginateScheduled(*p.file, telltale_);
                    CloseScheduledSourceKeepingDirectory(context);
                });
        }
        for (Pending& p : window) {
            ZScheduledFile* scheduled = nullptr;
            ScheduleResult result = ScheduleResult::Skipped;
            if (p.found) {
                scheduled = p.found;
                result = ScheduleResult::Scheduled;
            } else if (p.file && p.status == PaginationResult::DeclinedBinary) {
                // Workers ask nothing: the binary-file question is asked now,
                // with the file paginated again the ordinary way.
                result = ScheduleFile(*p.entry, &scheduled, true);
            } else if (p.file) {
                ZScheduleDirectory& dir =
                    schedule_.MakeScheduleDirectory(directory_.Path(), directory_.IsWritable());
                ZScheduledFile& file = schedule_.AddFile(dir, std::move(p.file), ByExtension());
                result = SettleScheduled(dir, file, p.status, &scheduled);
            }
            // Stopping drops the rest of the window, even files already paginated: they were never
            // added to the schedule, so nothing has to be undone.
            if (!report(*p.entry, result, scheduled))
                return;
        }
        // A full window means no question came up, so the next round simply continues: 600 entries
        // without questions go as 512 and then 88.
        if (next < entries.size() && window.size() < kWindow) {
            // The ordinary way: one file, its questions asked as it goes.
            ZScheduledFile* scheduled = nullptr;
            const ScheduleResult result = ScheduleFile(entries[next], &scheduled, true);
            if (!report(entries[next], result, scheduled))
                return;
            ++next;
        }
    }
}

void ZOverview::ResortSchedule() {
    schedule_.ResortSchedule(ByExtension());
}

bool ZOverview::RevalidateSchedule() {
    const std::string shown = directory_.Path();
    for (const auto& dir : schedule_.Directories()) {
        // Changed pages are marked against the file's own directory's
        // telltale, not the one the overview shows: that directory is made
        // current once, before its first changed file.
        bool switched = false;
        for (const auto& file : dir->files) {
            std::uint32_t now = CurrentFileTime(*file);
            // A time of 0 never counts as unchanged, even when the stored time is 0 as well.
            if (now != 0 && now == file->entry.time)
                continue;
            // Edits still in memory are saved first: the save refuses to write
            // over another program's change and says so, so nothing goes silently.
            if (file->source && file->source->HasPendingEdits()) {
                file->source->SaveEdits();
                // The save itself can change the file's time. Keeping the earlier value would make
                // the next call take the program's own save for a change and paginate again.
                now = CurrentFileTime(*file);
            }
            file->entry.time = now;
            if (!switched && dir->path != directory_.Path()) {
                directory_.Set(dir->path);
                switched = true;
            }
            const PaginationOutcome status = RepaginateScheduled(*file, telltale_, now);
            CloseScheduledSource(pagination_);
            // An outcome that is neither paginated nor a message passes silently here; like the
            // files with a message, such a file leaves the schedule below.
            if (status.Paginated()) {
                schedule_.FileRepaginated(*file);
            } else if (status.IsMessage()) {
                app_.prompts().Ask(status.Message(), PromptButtons::Ok, PromptIcon::Exclamation,
                                   ScheduledName(*file));
            }
        }
    }
    if (!shown.empty() && directory_.Path() != shown)
        directory_.Set(shown);
    // Removal waits until here because the loops above are still walking these lists.
    const bool removed = schedule_.RemoveFilesIf([](const ZScheduledFile& file) {
        return !ScheduledStatus(file).Paginated();
    }) > 0;
    schedule_.ListsChanged();
    if (removed)
        ResortSchedule();
    return removed;
}

std::string ZOverview::DescriptionLine() const {
    // filesShown_ leaves out directories, which fileList_ also holds: 2 directories and 3 files
    // give "3 files shown".
    return FormatDescriptionLine(static_cast<unsigned>(app_.lineWidth()),
                                 static_cast<unsigned>(app_.linesPerPage()),
                                 static_cast<unsigned>(directory_.TabSetting()), filesShown_);
}

} // namespace marlinde
