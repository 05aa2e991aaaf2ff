#pragma once

#include "app/MessageId.h"
#include "print/PrintOutcome.h"

#include <cstdint>

namespace marlinde {

class UserPrompts;
class ZCurrentDirectory;
class ZSchedule;
class ZTelltale;
struct ZScheduledFile;

// What print and update need from the print engine: one job per command.
class SchedulePrinter {
public:
    virtual ~SchedulePrinter() = default;
    // Announces the job: how many files and pages will follow. Printed, or
    // the message (already shown) of why no job can be started.
    virtual PrintOutcome BeginPrintJob(std::uint32_t files, std::uint32_t pages) = 0;
    // Prints the file's pages to print: printed, cancelled by the user, or
    // the message already shown. Unless printed, the job is closed.
    virtual PrintOutcome PrintFile(ZScheduledFile& file) = 0;
    // Whether the file last printed had lines go out without their text (a
    // read failed and the user went on): printed, yet not to be recorded.
    virtual bool TextMissing() const { return false; }
};

// The editing window's part in printing one file; the defaults do nothing.
class FileCommandHooks {
public:
    virtual ~FileCommandHooks() = default;
    // Applies the page range bar; false when it is in error (it reported so).
    virtual bool ValidatePageRange() { return true; }
    // Writes changed page breaks into the source; 0 or a message id.
    virtual int SaveEdits() { return 0; }
    // After a record: the range bar recomputes and the overview redraws.
    virtual void Refresh() {}
};

// The single instances the commands work on.
struct ScheduleCommandContext {
    ZCurrentDirectory& directory;
    ZTelltale& telltale;
    UserPrompts& prompts;
    bool reportSoft = true; // ReportSoft: warn about soft page breaks before printing
};

// What a command did, for its caller (the command line's exit status, the
// windows' refresh).
enum class CommandResult {
    Done,     // completed; what was due was printed or recorded
    Nothing,  // nothing to do (no page to print, no fallback copy)
    Declined, // the user answered Cancel/No
    Failed,   // printing or recording failed; nothing was recorded
    // Printed, but the text of some files could not be read while they
    // printed: those are not recorded and stay scheduled (their pages print
    // again next time); the others were recorded.
    Unread,
};

// Soft page break warning for the schedule: true to go on.
bool WarnScheduleSoftBreaks(const ZSchedule& schedule, const ScheduleCommandContext& context);
// The confirmation with the counts (ConfirmPrint or ConfirmUpdate, for
// several files ForSeveralFiles of it); true to go on. Asks nothing when
// there is no page to print.
bool ConfirmSchedule(const ZSchedule& schedule, MessageId messageId, bool update,
                     const ScheduleCommandContext& context);

// Print and Update of the schedule list. Afterwards the recorded files are no
// longer scheduled and each directory's telltale has been written; on failure
// or cancel nothing is recorded and the schedule stays as it was. A file
// whose text could not be read while it printed is neither recorded nor
// taken off the schedule. `recorded`, when given, takes how many of the pages
// to print the writable directories' telltales now hold: fewer than were
// due when a file has more pages than a telltale record can hold.
CommandResult PrintSchedule(ZSchedule& schedule, SchedulePrinter& printer,
                            const ScheduleCommandContext& context,
                            std::uint64_t* recorded = nullptr);
CommandResult UpdateSchedule(ZSchedule& schedule, const ScheduleCommandContext& context,
                             std::uint64_t* recorded = nullptr);

// Print and Update of the one file of an editing window; the record goes into
// the current directory's telltale. A print whose text could not all be read
// records nothing (Failed).
CommandResult PrintOneFile(ZScheduledFile& file, SchedulePrinter& printer,
                           const ScheduleCommandContext& context, FileCommandHooks& hooks);
CommandResult UpdateOneFile(ZScheduledFile& file, const ScheduleCommandContext& context,
                            FileCommandHooks& hooks);

// Puts back the current directory's telltale file from autosave.tta after
// the fallback question.
CommandResult FallbackTelltale(const ScheduleCommandContext& context);

} // namespace marlinde
