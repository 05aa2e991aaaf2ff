#include "overview/ScheduleCommands.h"

#include "app/MessageId.h"
#include "app/UserPrompts.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZTelltale.h"
#include "overview/ScheduleStatistics.h"
#include "overview/SourceFileFacts.h"
#include "overview/ZSchedule.h"

#include <algorithm>
#include <string>
#include <vector>

namespace marlinde {

namespace {

constexpr MessageId kConfirmPrint = MessageId::ConfirmPrint;
constexpr MessageId kConfirmUpdate = MessageId::ConfirmUpdate;
constexpr MessageId kSoftBreaksOneFile = MessageId::SoftBreaksOneFile;
constexpr MessageId kSoftBreaksFiles = MessageId::SoftBreaksFiles;
constexpr MessageId kFallbackQuestion = MessageId::FallbackQuestion;

bool Accepted(PromptAnswer a) {
    return a == PromptAnswer::Ok || a == PromptAnswer::Yes;
}

// Records every scheduled file but those in `unread`, directory by
// directory, writing each directory's telltale before the next one is made
// current so that no pending record is lost to the reload; the recorded
// files leave the schedule, the unread ones stay (a directory left with only
// those is not visited). Gives 0, or the message id of a telltale load or
// write that was given up (the directories written before it keep their new
// telltale).
// `recorded`, when given, takes how many pages to print the records of the
// writable directories hold.
int RecordSchedule(ZSchedule& schedule, const ScheduleCommandContext& context,
                   const std::vector<const ZScheduledFile*>& unread = {},
                   std::uint64_t* recorded = nullptr) {
    if (recorded != nullptr)
        *recorded = 0;
    const std::string remembered = context.directory.Path();
    if (!schedule.Empty() && !schedule.Directories().front()->files.empty())
        CloseScheduledSource(*schedule.Directories().front()->files.front());
    const auto isUnread = [&unread](const ZScheduledFile* file) {
        return std::find(unread.begin(), unread.end(), file) != unread.end();
    };
    // Taken beforehand: the walk removes directories from the schedule.
    std::vector<ZScheduleDirectory*> directories;
    for (const auto& dir : schedule.Directories())
        directories.push_back(dir.get());
    int failed = 0;
    bool any = false;
    for (ZScheduleDirectory* dir : directories) {
        std::vector<ZScheduledFile*> files;
        for (const auto& file : dir->files)
            if (!isUnread(file.get()))
                files.push_back(file.get());
        // Only unread files: nothing to record here, the directory stays.
        if (files.empty() && !dir->files.empty())
            continue;
        if (any)
            failed = context.telltale.Write();
        if (failed != 0)
            break;
        any = true;
        // Recorded only on this directory's history as it is on disk now: a
        // load given up records nothing, rather than records without it.
        if ((failed = context.directory.Set(dir->path)) != 0)
            break;
        for (ZScheduledFile* file : files) {
            const std::size_t kept = RecordScheduledFile(context.telltale, *file);
            if (recorded != nullptr && dir->writable)
                *recorded += kept;
        }
        if (files.size() == dir->files.size()) {
            schedule.RemoveScheduled({dir, nullptr});
        } else {
            for (ZScheduledFile* file : files)
                schedule.RemoveScheduled({dir, file});
        }
    }
    if (any && failed == 0)
        failed = context.telltale.Write();
    if (failed != 0)
        context.telltale.DiscardPending();
    if (any && !remembered.empty() && remembered != context.directory.Path())
        context.directory.Set(remembered);
    return failed;
}

// Makes a file's own directory current for as long as it lives, so that its
// record lands in that directory's telltale and not in the one the overview
// happens to show.
class OwnDirectory {
public:
    OwnDirectory(ZCurrentDirectory& current, const std::string& path)
        : current_(current), previous_(current.Path()) {
        if (!path.empty() && path != previous_) {
            current_.Set(path);
            switched_ = true;
        }
    }
    ~OwnDirectory() {
        if (switched_ && !previous_.empty())
            current_.Set(previous_);
    }
    OwnDirectory(const OwnDirectory&) = delete;
    OwnDirectory& operator=(const OwnDirectory&) = delete;

private:
    ZCurrentDirectory& current_;
    std::string previous_;
    bool switched_ = false;
};

const std::string& DirectoryOf(const ZScheduledFile& file) {
    static const std::string none;
    return file.directory ? file.directory->path : none;
}

// Records one file and writes its directory's telltale; only once that is
// written are the file's pages marked anew and the views refreshed.
bool RecordOneFile(ZScheduledFile& file, const ScheduleCommandContext& context,
                   FileCommandHooks& hooks) {
    RecordScheduledFile(context.telltale, file);
    if (context.telltale.Write() != 0)
        return false;
    RemarkScheduledFile(file, context.telltale);
    hooks.Refresh();
    return true;
}

const ZScheduledFile* FirstWritableFileToPrint(const ZSchedule& schedule) {
    for (const auto& dir : schedule.Directories())
        if (dir->writable)
            for (const auto& f : dir->files)
                if (ScheduledPagesToPrint(*f) > 0)
                    return f.get();
    return nullptr;
}

} // namespace

bool WarnScheduleSoftBreaks(const ZSchedule& schedule, const ScheduleCommandContext& context) {
    if (!context.reportSoft)
        return true;
    const ScheduleStatistics s = ComputeScheduleStatistics(schedule);
    if (s.softPageBreaks == 0)
        return true;
    const std::string breaks = SoftBreakCountText(s.softPageBreaks);
    PromptAnswer answer;
    if (s.filesInSchedule == 1) {
        const ZScheduledFile& only = *schedule.Directories().front()->files.front();
        answer = context.prompts.Ask(kSoftBreaksOneFile, PromptButtons::OkCancel,
                                     PromptIcon::Exclamation, ScheduledName(only), breaks);
    } else {
        answer =
            context.prompts.Ask(kSoftBreaksFiles, PromptButtons::OkCancel, PromptIcon::Exclamation,
                                std::to_string(s.filesInSchedule), breaks);
    }
    return Accepted(answer);
}

bool ConfirmSchedule(const ZSchedule& schedule, MessageId messageId, bool update,
                     const ScheduleCommandContext& context) {
    const ScheduleStatistics s = ComputeScheduleStatistics(schedule);
    if (s.pagesToPrint == 0)
        return true;
    const std::uint32_t files = update ? s.writableFilesToPrint : s.filesToPrint;
    const std::uint32_t pages = update ? s.writablePagesToPrint : s.pagesToPrint;
    // Pages only on read-only drives: nothing would be marked, so nothing is
    // asked ("Mark the 0 pages of the 0 files" would be a riddle).
    if (pages == 0)
        return true;
    const std::string pageText = PageCountText(pages);
    PromptAnswer answer;
    if (files == 1) {
        // The one file: the first to print (among the writable ones for update).
        const ZScheduledFile* one =
            update ? FirstWritableFileToPrint(schedule) : s.firstFileToPrint;
        answer = context.prompts.Ask(messageId, PromptButtons::OkCancel, PromptIcon::Question,
                                     one ? ScheduledName(*one) : std::string(), pageText);
    } else {
        answer = context.prompts.Ask(ForSeveralFiles(messageId), PromptButtons::OkCancel,
                                     PromptIcon::Question, std::to_string(files), pageText);
    }
    return Accepted(answer);
}

CommandResult PrintSchedule(ZSchedule& schedule, SchedulePrinter& printer,
                            const ScheduleCommandContext& context, std::uint64_t* recorded) {
    if (recorded != nullptr)
        *recorded = 0;
    if (!WarnScheduleSoftBreaks(schedule, context))
        return CommandResult::Declined;
    if (!ConfirmSchedule(schedule, kConfirmPrint, false, context))
        return CommandResult::Declined;
    const ScheduleStatistics s = ComputeScheduleStatistics(schedule);
    // Printed without their text: on paper blank, so not recorded.
    std::vector<const ZScheduledFile*> unread;
    if (s.pagesToPrint > 0) {
        if (!printer.BeginPrintJob(s.filesToPrint, s.pagesToPrint).Printed())
            return CommandResult::Failed;
        for (const auto& dir : schedule.Directories()) {
            for (const auto& file : dir->files) {
                if (ScheduledPagesToPrint(*file) == 0)
                    continue;
                // Nothing is recorded after a failure, not even the files
                // printed before it, so the whole print can be repeated.
                const PrintOutcome printed = printer.PrintFile(*file);
                CloseScheduledSource(*file);
                if (!printed.Printed())
                    return CommandResult::Failed;
                if (printer.TextMissing())
                    unread.push_back(file.get());
            }
        }
    }
    if (RecordSchedule(schedule, context, unread, recorded) != 0)
        return CommandResult::Failed;
    if (!unread.empty())
        return CommandResult::Unread;
    return s.pagesToPrint > 0 ? CommandResult::Done : CommandResult::Nothing;
}

CommandResult UpdateSchedule(ZSchedule& schedule, const ScheduleCommandContext& context,
                             std::uint64_t* recorded) {
    if (recorded != nullptr)
        *recorded = 0;
    if (!ConfirmSchedule(schedule, kConfirmUpdate, true, context))
        return CommandResult::Declined;
    const ScheduleStatistics s = ComputeScheduleStatistics(schedule);
    if (RecordSchedule(schedule, context, {}, recorded) != 0)
        return CommandResult::Failed;
    return s.writablePagesToPrint > 0 ? CommandResult::Done : CommandResult::Nothing;
}

CommandResult PrintOneFile(ZScheduledFile& file, SchedulePrinter& printer,
                           const ScheduleCommandContext& context, FileCommandHooks& hooks) {
    if (!hooks.ValidatePageRange())
        return CommandResult::Declined;
    const std::uint32_t softBreaks = ScheduledSoftBreaks(file);
    if (context.reportSoft && softBreaks > 0) {
        const PromptAnswer a =
            context.prompts.Ask(kSoftBreaksOneFile, PromptButtons::YesNo, PromptIcon::Exclamation,
                                ScheduledName(file), SoftBreakCountText(softBreaks));
        if (!Accepted(a))
            return CommandResult::Declined;
    }
    if (const int saved = hooks.SaveEdits(); saved != 0)
        return CommandResult::Failed;
    AdoptSavedTime(file);
    const std::uint32_t pages = ScheduledPagesToPrint(file);
    if (pages == 0)
        return CommandResult::Nothing;
    const PromptAnswer a =
        context.prompts.Ask(kConfirmPrint, PromptButtons::OkCancel, PromptIcon::Question,
                            ScheduledName(file), PageCountText(pages));
    if (!Accepted(a))
        return CommandResult::Declined;
    CommandResult result = CommandResult::Failed;
    // Lines that went out without their text leave the file unrecorded, so
    // that its pages print again.
    const bool printed = printer.BeginPrintJob(1, pages).Printed() &&
                         printer.PrintFile(file).Printed() && !printer.TextMissing();
    CloseScheduledSource(file);
    if (printed) {
        OwnDirectory own(context.directory, DirectoryOf(file));
        if (RecordOneFile(file, context, hooks))
            result = CommandResult::Done;
    }
    ReloadScheduledText(file);
    return result;
}

CommandResult UpdateOneFile(ZScheduledFile& file, const ScheduleCommandContext& context,
                            FileCommandHooks& hooks) {
    OwnDirectory own(context.directory, DirectoryOf(file));
    if (!context.directory.IsWritable())
        return CommandResult::Declined;
    if (!hooks.ValidatePageRange())
        return CommandResult::Declined;
    if (hooks.SaveEdits() != 0)
        return CommandResult::Failed;
    AdoptSavedTime(file);
    CloseScheduledSource(file);
    const std::uint32_t pages = ScheduledPagesToPrint(file);
    if (pages == 0) {
        // Rewritten all the same: the fallback copy is replaced too.
        const int failed = context.telltale.Write();
        ReloadScheduledText(file);
        return failed == 0 ? CommandResult::Nothing : CommandResult::Failed;
    }
    const PromptAnswer a =
        context.prompts.Ask(kConfirmUpdate, PromptButtons::OkCancel, PromptIcon::Question,
                            ScheduledName(file), PageCountText(pages));
    CommandResult result = CommandResult::Declined;
    if (Accepted(a)) {
        // Saved before the record is made, so that the record carries the
        // file's time after the save and a complete record stays complete.
        result = CommandResult::Failed;
        if (hooks.SaveEdits() == 0) {
            AdoptSavedTime(file);
            if (RecordOneFile(file, context, hooks))
                result = CommandResult::Done;
        }
    }
    ReloadScheduledText(file);
    return result;
}

CommandResult FallbackTelltale(const ScheduleCommandContext& context) {
    context.directory.RefreshExistence();
    if (!context.directory.AutosaveExists())
        return CommandResult::Nothing;
    const PromptAnswer a =
        context.prompts.Ask(kFallbackQuestion, PromptButtons::OkCancel, PromptIcon::Question);
    if (!Accepted(a))
        return CommandResult::Declined;
    return context.telltale.RestoreFallback() == 0 ? CommandResult::Done : CommandResult::Failed;
}

} // namespace marlinde
