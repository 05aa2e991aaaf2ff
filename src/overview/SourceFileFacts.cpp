#include "overview/SourceFileFacts.h"

#include "app/ExtensionAttributes.h"
#include "engine/FileIdentity.h"
#include "engine/PaginationContext.h"
#include "engine/ZPageIterator.h"
#include "engine/ZSourceFile.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZFileEntry.h"
#include "history/ZTelltale.h"
#include "overview/ZSchedule.h"
#include "session/ZApp.h"

#include <sys/stat.h>

namespace marlinde {

namespace {

std::uint32_t Clamp(long long v) {
    return v < 0 ? 0u : static_cast<std::uint32_t>(v);
}

// Changed pages are marked against the record the telltale of the file's own
// directory holds for it: the one held while that directory is current (as
// it is for every pagination, also on workers), else that directory's file
// read for the purpose (a page break edited with the overview elsewhere),
// never a namesake's record in the directory shown.
void AttachStoredPages(ZScheduledFile& file, ZTelltale& telltale) {
    // Two pointers: small enough for the lookup to need no memory of its own
    // (the key it looks up never changes while the file is scheduled).
    ZTelltale* history = &telltale;
    const ZScheduledFile* scheduled = &file;
    file.source->SetStoredPagesLookup([history, scheduled] {
        if (scheduled->directory == nullptr)
            return history->StoredPages(scheduled->entry);
        return history->StoredPagesIn(scheduled->directory->path, scheduled->entry);
    });
}

} // namespace

std::uint32_t ScheduledPageCount(const ZScheduledFile& file) {
    return file.source ? static_cast<std::uint32_t>(file.source->Pages().Pages().Count()) : 0;
}

std::uint32_t ScheduledPagesToPrint(const ZScheduledFile& file) {
    return file.source
               ? static_cast<std::uint32_t>(file.source->PageIterator(kPagesToPrint)->Count())
               : 0;
}

std::uint32_t ScheduledSoftBreaks(const ZScheduledFile& file) {
    return file.source ? Clamp(file.source->SoftPageBreaks()) : 0;
}

std::uint32_t ScheduledCodeLines(const ZScheduledFile& file) {
    return file.source ? Clamp(file.source->CodeLines()) : 0;
}

std::uint32_t ScheduledCommentLines(const ZScheduledFile& file) {
    return file.source ? Clamp(file.source->CommentLines()) : 0;
}

std::uint32_t ScheduledPaginationTime(const ZScheduledFile& file) {
    return file.source ? file.source->PaginationTime() : 0;
}

int ScheduledPrintSelection(const ZScheduledFile& file) {
    return file.source ? file.source->PrintSelection() : 0;
}

PaginationOutcome ScheduledStatus(const ZScheduledFile& file) {
    return file.source ? file.source->PaginationStatus() : PaginationResult::Cancelled;
}

std::string ScheduledName(const ZScheduledFile& file) {
    return file.entry.Text();
}

std::string ScheduledSelectionText(const ZScheduledFile& file) {
    return file.source ? file.source->FormatSelection(kPagesToPrint) : "(0)";
}

ExtensionAttributes ScheduledAttributes(ZApp& app, const ZTelltale& telltale,
                                        const ZFileEntry& entry) {
    ExtensionAttributes attributes;
    if (auto stored = telltale.StoredAttributes(entry)) {
        // A file keeps the attributes it was last printed or updated with.
        attributes = *stored;
    } else {
        attributes = app.attributeCache().ForFile(app, entry.Text());
    }
    return attributes;
}

bool ScheduledAttributesAsk(ZApp& app, const ZTelltale& telltale, const ZFileEntry& entry) {
    return !telltale.StoredAttributes(entry) &&
           app.attributeCache().AsksCategory(app, entry.Text());
}

std::unique_ptr<ZSourceFile> MakeScheduledFile(ZApp& app, PaginationContext& pagination,
                                               ZTelltale& telltale,
                                               const ZCurrentDirectory& directory,
                                               const ZFileEntry& entry) {
    const ExtensionAttributes attributes = ScheduledAttributes(app, telltale, entry);
    auto file =
        std::make_unique<ZSourceFile>(pagination, directory.Path(), entry.Text(), attributes);
    file->SetDirectoryWritable(directory.IsWritable());
    return file;
}

void AttachScheduledHistory(ZScheduledFile& file, ZTelltale& telltale) {
    if (file.source)
        AttachStoredPages(file, telltale);
}

PaginationOutcome PaginateScheduled(ZScheduledFile& file, ZTelltale& telltale) {
    AttachStoredPages(file, telltale);
    file.source->Paginate();
    // The entry takes the time of the version actually read: a file saved
    // between listing and pagination would otherwise be recorded under the
    // older time and show as changed after a complete print.
    const FileIdentity& read = file.source->PaginatedIdentity();
    if (file.source->PaginationStatus().Paginated() && read.valid && read.mtimeSeconds > 0 &&
        read.mtimeSeconds <= 0xFFFFFFFFll)
        file.entry.time = static_cast<std::uint32_t>(read.mtimeSeconds);
    return file.source->PaginationStatus();
}

PaginationOutcome RepaginateScheduled(ZScheduledFile& file, ZTelltale& telltale, std::uint32_t) {
    file.source->ResetStatus();
    return PaginateScheduled(file, telltale);
}

std::uint32_t CurrentFileTime(const ZScheduledFile& file) {
    if (!file.source)
        return 0;
    struct stat st;
    if (::stat(file.source->Path().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return st.st_mtime > 0 ? static_cast<std::uint32_t>(st.st_mtime) : 0;
}

void CloseScheduledSource(PaginationContext& pagination) {
    pagination.sourceIO.CloseInput();
}

void CloseScheduledSourceKeepingDirectory(PaginationContext& pagination) {
    pagination.sourceIO.CloseInputKeepingDirectory();
}

void CloseScheduledSource(ZScheduledFile& file) {
    if (file.source)
        CloseScheduledSource(file.source->Context());
}

std::size_t RecordScheduledFile(ZTelltale& telltale, const ZScheduledFile& file) {
    if (!file.source)
        return 0;
    return telltale.Record(file.entry, file.source->Attributes(),
                           file.source->PageIterator(kAllPages),
                           file.source->PageIterator(kPagesToPrint));
}

void RemarkScheduledFile(ZScheduledFile& file, ZTelltale& telltale) {
    if (!file.source)
        return;
    AttachStoredPages(file, telltale);
    file.source->MarkChangedPages();
    file.source->SetPrintMode(file.source->PrintSelection() != kManualPages);
}

void AdoptSavedTime(ZScheduledFile& file) {
    if (file.source && file.source->ModificationTime() != 0)
        file.entry.time = file.source->ModificationTime();
}

void ReloadScheduledText(ZScheduledFile& file) {
    if (!file.source)
        return;
    file.source->LoadText();
    // Open for display only: the directory stays free for telltale writes.
    file.source->Context().sourceIO.DropReadLock();
}

} // namespace marlinde
