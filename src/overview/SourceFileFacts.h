#pragma once

#include "engine/PaginationOutcome.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace marlinde {

class ExtensionAttributes;
class ZApp;
class ZCurrentDirectory;
class ZFileEntry;
class ZSourceFile;
class ZTelltale;
struct PaginationContext;
struct ZScheduledFile;

// The few facts of a paginated file that scheduling, statistics and the
// print commands read, in one place.
std::uint32_t ScheduledPageCount(const ZScheduledFile& file);    // every page
std::uint32_t ScheduledPagesToPrint(const ZScheduledFile& file); // pages to print
std::uint32_t ScheduledSoftBreaks(const ZScheduledFile& file);
std::uint32_t ScheduledCodeLines(const ZScheduledFile& file);
std::uint32_t ScheduledCommentLines(const ZScheduledFile& file);
std::uint32_t ScheduledPaginationTime(const ZScheduledFile& file);
int ScheduledPrintSelection(const ZScheduledFile& file);
PaginationOutcome ScheduledStatus(const ZScheduledFile& file);
// The file's name as prompts show it.
std::string ScheduledName(const ZScheduledFile& file);
// The text of the pages to print, e.g. "1-3 5 (4)".
std::string ScheduledSelectionText(const ZScheduledFile& file);

// The paginated file of a file list entry of the current directory, its
// attributes taken from the telltale record when there is one, else built
// from its extension (the user may be asked for its category).
// The attributes MakeScheduledFile gives the file (the user may be asked).
ExtensionAttributes ScheduledAttributes(ZApp& app, const ZTelltale& telltale,
                                        const ZFileEntry& entry);
// Whether ScheduledAttributes would ask the user for the file's category.
bool ScheduledAttributesAsk(ZApp& app, const ZTelltale& telltale, const ZFileEntry& entry);
std::unique_ptr<ZSourceFile> MakeScheduledFile(ZApp& app, PaginationContext& pagination,
                                               ZTelltale& telltale,
                                               const ZCurrentDirectory& directory,
                                               const ZFileEntry& entry);
// Paginates (marking the changed pages against the current telltale); gives
// the pagination status.
PaginationOutcome PaginateScheduled(ZScheduledFile& file, ZTelltale& telltale);
// Marks of changed pages from now on look at `telltale` (the one the file
// was paginated against has handed its records over to it).
void AttachScheduledHistory(ZScheduledFile& file, ZTelltale& telltale);
// Paginates again after the file changed on disk (`time` as found now, 0
// when it is gone).
PaginationOutcome RepaginateScheduled(ZScheduledFile& file, ZTelltale& telltale,
                                      std::uint32_t time);
// The last-write time of the file as found in its directory now; 0 when gone.
std::uint32_t CurrentFileTime(const ZScheduledFile& file);
// Closes the source file that pagination or printing left open (and the
// directory lock its read holds, which would keep out a telltale write).
void CloseScheduledSource(PaginationContext& pagination);
void CloseScheduledSource(ZScheduledFile& file);
// The same for one file of many in a directory: the directory stays open
// for the next one's lock (CloseScheduledSource closes it when all are done).
void CloseScheduledSourceKeepingDirectory(PaginationContext& pagination);

// Makes a pending record of the file: its attributes, every page, and the
// pages to print as the pages just printed or marked up to date. Gives how
// many of those the record holds (see ZTelltale::Record).
std::size_t RecordScheduledFile(ZTelltale& telltale, const ZScheduledFile& file);
// After a record: which pages need printing now, and the print selection.
void RemarkScheduledFile(ZScheduledFile& file, ZTelltale& telltale);
// After the editing window saved the file's page breaks into it: the entry
// takes the file's new last-write time, so that a complete record is known as
// complete and revalidation does not take the save for a change.
void AdoptSavedTime(ZScheduledFile& file);
// Opens the file's text again for display after printing read it.
void ReloadScheduledText(ZScheduledFile& file);

} // namespace marlinde
