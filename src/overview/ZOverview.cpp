#include "overview/ZOverview.h"

#include "app/ExtensionAttributes.h"
#include "app/FileNames.h"
#include "app/StandardList.h"
#include "app/UserPrompts.h"
#include "engine/ZSourceFile.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZTelltale.h"
#include "overview/SourceFileFacts.h"
#include "session/ZApp.h"

#include <algorithm>
#include <cstdio>

namespace marlinde {

namespace {

// Pagination statuses up to this value are not message ids: 1 the user
// declined a binary file, 2 the user cancelled.
constexpr int kLastPlainStatus = 7;

} // namespace

std::string FormatDescriptionLine(unsigned lineWidth, unsigned linesPerPage, unsigned tab,
                                  unsigned filesShown) {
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
    if (!(fileDisplay & ZApp::kDisplayStandard) && (fileDisplay & ZApp::kDisplaySpecific))
        return MatchWildcardList(text, specialList);
    const std::string ext = ExtensionAttributes::AttributeExtension(text);
    return !FindStandardEntry(standardList, ext).empty() && !MatchWildcardList(text, specialList);
}

int ZOverview::FillFileList() {
    fileList_.clear();
    filesShown_ = 0;
    std::vector<ZFileEntry> found;
    const int failed = ZFileEntry::SearchDirectory(
        directory_.Path(), kAttrReadOnly | kAttrDirectory | kAttrArchive, found);
    if (failed != 0)
        return failed;
    const int display = app_.fileDisplay();
    for (auto& entry : found) {
        if (!FilterShows(entry, display, app_.standardList(), app_.specialList()))
            continue;
        if (entry.IsFile()) {
            if ((display & ZApp::kDisplayToPrint) &&
                telltale_.Status(entry) == TelltaleStatus::Unchanged)
                continue;
            ++filesShown_;
        }
        fileList_.push_back(std::move(entry));
    }
    const bool byExtension = ByExtension();
    std::stable_sort(fileList_.begin(), fileList_.end(),
                     [byExtension](const ZFileEntry& a, const ZFileEntry& b) {
                         return FileListLess(a, b, byExtension);
                     });
    return 0;
}

ZScheduledFile* ZOverview::FindScheduledFile(const ZFileEntry& entry) const {
    const ZScheduleDirectory* dir = schedule_.FindScheduleDirectory(directory_.Path());
    return dir ? schedule_.FindFile(*dir, entry) : nullptr;
}

int ZOverview::ScheduledState(const ZFileEntry& entry) const {
    const ZScheduledFile* file = FindScheduledFile(entry);
    return file ? ScheduledPrintSelection(*file) : 0;
}

int ZOverview::ScheduleFile(const ZFileEntry& entry, ZScheduledFile** scheduled) {
    if (scheduled)
        *scheduled = nullptr;
    if (!entry.IsFile())
        return 1;
    ZScheduleDirectory& dir =
        schedule_.MakeScheduleDirectory(directory_.Path(), directory_.IsWritable());
    if (ZScheduledFile* found = schedule_.FindFile(dir, entry)) {
        if (scheduled)
            *scheduled = found;
        return 0;
    }
    ZScheduledFile& file = schedule_.AddFile(
        dir, entry, MakeScheduledFile(app_, pagination_, telltale_, directory_, entry),
        ByExtension());
    const int status = PaginateScheduled(file, telltale_);
    CloseScheduledSource(pagination_);
    if (status == 0) {
        if (scheduled)
            *scheduled = &file;
        return 0;
    }
    const std::string name = entry.Text();
    schedule_.RemoveScheduled({&dir, &file});
    if (status <= kLastPlainStatus)
        return status;
    const PromptAnswer answer =
        app_.prompts().Ask(status, PromptButtons::OkCancel, PromptIcon::Exclamation, name);
    return answer == PromptAnswer::Ok ? 1 : 2;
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
            if (now != 0 && now == file->entry.time)
                continue;
            // Edits still in memory are saved first: the save refuses to write
            // over another program's change and says so, so nothing goes silently.
            if (file->source && file->source->HasPendingEdits()) {
                file->source->SaveEdits();
                now = CurrentFileTime(*file);
            }
            file->entry.time = now;
            if (!switched && dir->path != directory_.Path()) {
                directory_.Set(dir->path);
                switched = true;
            }
            const int status = RepaginateScheduled(*file, telltale_, now);
            CloseScheduledSource(pagination_);
            if (status == 0) {
                schedule_.FileRepaginated(*file);
            } else if (status > kLastPlainStatus) {
                app_.prompts().Ask(status, PromptButtons::Ok, PromptIcon::Exclamation,
                                   ScheduledName(*file));
            }
        }
    }
    if (!shown.empty() && directory_.Path() != shown)
        directory_.Set(shown);
    const bool removed = schedule_.RemoveFilesIf([](const ZScheduledFile& file) {
        return ScheduledStatus(file) != 0;
    }) > 0;
    schedule_.ListsChanged();
    if (removed)
        ResortSchedule();
    return removed;
}

std::string ZOverview::DescriptionLine() const {
    return FormatDescriptionLine(static_cast<unsigned>(app_.lineWidth()),
                                 static_cast<unsigned>(app_.linesPerPage()),
                                 static_cast<unsigned>(directory_.TabSetting()), filesShown_);
}

} // namespace marlinde
