#include "cli/BatchCommands.h"

#include "app/MessageId.h"
#include "app/Messages.h"
#include "app/Profile.h"
#include "cli/BatchProgress.h"
#include "cli/BatchPrompts.h"
#include "cli/CliMain.h"
#include "cli/CommandLine.h"
#include "cli/PrintOutput.h"
#include "cli/SourceTree.h"
#include "device/CairoPrinterSource.h"
#include "device/CupsDestination.h"
#include "engine/BlockAllocator.h"
#include "engine/PaginationContext.h"
#include "engine/PaginationWorkers.h"
#include "engine/SourceIO.h"
#include "engine/ZSourceFile.h"
#include "history/TelltaleFileLayer.h"
#include "history/TelltaleImage.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZFileEntry.h"
#include "history/ZTelltale.h"
#include "overview/DirectoryPreview.h"
#include "overview/EngineSchedulePrinter.h"
#include "overview/OverviewWiring.h"
#include "overview/ScheduleCommands.h"
#include "overview/ScheduleStatistics.h"
#include "overview/SourceFileFacts.h"
#include "overview/ZOverview.h"
#include "print/ZPrintJob.h"
#include "session/ZApp.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <iterator>
#include <signal.h>
#include <string>
#include <vector>

namespace marlinde {

namespace {

using C = CommandLine::Command;

// Messages ids used here.
constexpr int kNotFound = Id(MessageId::NotFound);
constexpr MessageId kReasonUnknown = MessageId::ReasonUnknown;

// The program's own files are never sources to print.
bool IsTelltaleFile(const std::string& name) {
    return name == "marlinde.tta" || name == "autosave.tta";
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec)
        return path;
    std::string s = p.lexically_normal().string();
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// A name as a listing line shows it: control characters (a line break in a
// file name) become "?", so that every file keeps one line.
std::string JoinShown(const std::string& dirArg, const std::string& name) {
    std::string shown =
        dirArg.empty() || dirArg.back() == '/' ? dirArg + name : dirArg + "/" + name;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            c = '?';
    return shown;
}

const char* TelltaleWord(TelltaleStatus s) {
    switch (s) {
    case TelltaleStatus::Unchanged:
        return "unchanged";
    case TelltaleStatus::Changed:
        return "changed";
    default:
        return "never-printed";
    }
}

const char* SelectionWord(int printSelection) {
    switch (printSelection) {
    case 16:
        return "nothing-to-print";
    case 18:
        return "manual-pages";
    default:
        return "changed-pages";
    }
}

BatchProgress* g_progress = nullptr;

extern "C" void OnBatchInterrupt(int) {
    if (g_progress)
        g_progress->Cancel();
}

// Everything one batch run works with, built the way the windows build it.
class BatchRun {
public:
    BatchRun(const CommandLine& cl, const PrinterSourceFactory& printers)
        : cl_(cl), printers_(printers), prompts_(MakePromptOptions(cl)),
          // Cancel at the Retry/Cancel question gives up the write (the
          // files stay as they were) instead of ending the process on the
          // spot, so the run can say so and exit with its status.
          app_(Profile::DefaultPath(), prompts_, [](int) {}), current_(app_.currentDirectory()),
          telltale_(app_.telltale()) {
        app_.Start();
        // A batch run leaves the windows' last directory as it was, and the
        // profile unwritten unless a setting really changes.
        current_.RememberInProfile(false);
        curDir_ = app_.GetProfileString("Attributes", "CurDir");
        // The listing and recording commands paginate on every core.
        if (const int threads = PaginationWorkers::ThreadsWanted();
            threads > 1 && cl_.command != C::Fallback)
            workers_ = std::make_unique<PaginationWorkers>(threads);
        overview_ = MakeOverview(app_);
    }

    int Run();
    // The run's exit status once the profile's CurDir is back as it was; a
    // profile write that failed (its message shown by the prompts) fails it.
    int Finish(int status) {
        if (app_.GetProfileString("Attributes", "CurDir") != curDir_)
            app_.WriteProfileString("Attributes", "CurDir", curDir_);
        return StatusAfterProfileWrites(app_.profile(), status, true);
    }

private:
    static BatchPrompts::Options MakePromptOptions(const CommandLine& cl) {
        BatchPrompts::Options o;
        o.interactive = isatty(STDIN_FILENO) != 0;
        o.yes = cl.yes;
        o.precis = cl.precis;
        // Listing commands change nothing: a file that cannot be paginated is
        // reported in the listing and the run goes on.
        o.collectFileMessages = cl.command == C::Status || cl.command == C::Stats;
        return o;
    }

    ScheduleCommandContext Context() { return ScheduleContext(app_); }

    // Schedules what the paths name. False when the run must stop.
    bool Schedule();
    bool ScheduleDirectory(const std::string& arg, const std::string& path);
    // --recursive: the directory and every directory below it.
    bool ScheduleTree(const std::string& arg, const std::string& root, const SourceTree& tree);
    // A directory to come read on a worker: its entries, as
    // ZFileEntry::SearchDirectory gives them with ZOverview::kListingMask.
    struct Listing {
        std::string path;
        std::vector<ZFileEntry> found;
        int failed = 0;
        bool done = false;
    };
    struct ListingJob {
        std::shared_ptr<Listing> listing;
        std::shared_ptr<PaginationWorkers::Batch> batch;
        std::size_t item = 0;
    };
    // The files of the directory `overview` shows that the run schedules,
    // in order: 0, or the message id of a listing that failed. From
    // `listed` when it is given (its entries are taken).
    int ListEntries(ZOverview& overview, const std::string& path, std::vector<ZFileEntry>& entries,
                    Listing* listed = nullptr) const;
    // Looks at the directories to come while their turn has not come yet,
    // so that the workers have their files to paginate meanwhile.
    void LookAhead();
    // Has the workers read the directories the look ahead comes to next, so
    // that this thread does not list them (a stat per file) itself.
    void ListAhead();
    // The listing ListAhead had made of upcoming_[number], once done; null
    // when there is none.
    Listing* TakeListing(std::size_t number);
    bool ScheduleNamedFile(const std::string& arg, const std::string& path);
    // One entry of the current directory; false when the run must stop.
    bool ScheduleOne(const std::string& shown, const ZFileEntry& entry);
    // What a file's scheduling gave (ScheduleFile's result); false when the
    // run must stop. `refusedBefore`: a question had gone unanswered before.
    bool Scheduled(const std::string& shown, const ZFileEntry& entry, ScheduleResult result,
                   const ZScheduledFile* file, bool refusedBefore);
    void StatusLine(const std::string& shown, const ZScheduledFile& file);
    // Makes `path` current unless it already is (each Set reloads the
    // telltale): 0, or the message id of the telltale load given up.
    int MakeCurrent(const std::string& path);

    int Print();
    int Update();
    int Fallback();
    int Stats();
    int ExitStatus(bool ok) const {
        return ok && !failed_ && !prompts_.Refused() && skipped_ == 0 ? 0 : 1;
    }

    const CommandLine& cl_;
    const PrinterSourceFactory& printers_;
    BatchPrompts prompts_;
    ZApp app_;
    ZCurrentDirectory& current_;
    ZTelltale& telltale_;
    std::string curDir_;
    // Before the overview, so that they outlive the files they paginated.
    std::unique_ptr<PaginationWorkers> workers_;
    std::unique_ptr<ZOverview> overview_;
    // The directories the run schedules, in order, as far as known before
    // the first is scheduled; previews_ holds upcoming_[turn_, ahead_).
    // After the overview, so that they go (and finish their part on the
    // workers) before it and the workers.
    std::vector<std::string> upcoming_;
    std::size_t turn_ = 0;
    std::size_t ahead_ = 0;
    std::deque<std::unique_ptr<DirectoryPreview>> previews_;
    // By directory number, those ListAhead asked for: upcoming_[turn_,
    // listedUpTo_) at most.
    std::vector<ListingJob> listings_;
    std::size_t listedUpTo_ = 0;
    bool failed_ = false; // a path could not be used
    int skipped_ = 0;     // files that could not be scheduled
};

bool BatchRun::Schedule() {
    // The directories to come are known first, so that each one's files can
    // be paginated before its turn. Whatever is still being looked at ahead
    // when scheduling ends is finished then: printing and recording find
    // the workers idle, their readers closed.
    struct Finish {
        std::deque<std::unique_ptr<DirectoryPreview>>& previews;
        std::vector<ListingJob>& listings;
        PaginationWorkers* workers;
        ~Finish() {
            previews.clear();
            for (ListingJob& job : listings)
                if (job.batch)
                    job.batch->Finish();
            listings.clear();
            if (workers)
                workers->CloseInputs();
        }
    } finish{previews_, listings_, workers_.get()};
    std::vector<SourceTree> trees(cl_.paths.size());
    std::vector<bool> collected(cl_.paths.size(), false);
    if (workers_ && workers_->Count() > 1) {
        for (std::size_t i = 0; i < cl_.paths.size(); ++i) {
            const std::string path = AbsolutePath(cl_.paths[i]);
            struct stat st;
            if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                continue;
            if (cl_.recursive) {
                trees[i] = CollectSourceTree(path);
                collected[i] = true;
                upcoming_.insert(upcoming_.end(), trees[i].directories.begin(),
                                 trees[i].directories.end());
            } else {
                upcoming_.push_back(path);
            }
        }
    }
    for (std::size_t i = 0; i < cl_.paths.size(); ++i) {
        const std::string& arg = cl_.paths[i];
        const std::string path = AbsolutePath(arg);
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) {
            prompts_.Notify(MessageOf(SourceIO::MessageForErrno(errno)), arg);
            failed_ = true;
            continue;
        }
        bool go;
        if (!S_ISDIR(st.st_mode))
            go = ScheduleNamedFile(arg, path);
        else if (cl_.recursive)
            go = ScheduleTree(arg, path, collected[i] ? trees[i] : CollectSourceTree(path));
        else
            go = ScheduleDirectory(arg, path);
        if (!go)
            return false;
    }
    return true;
}

int BatchRun::ListEntries(ZOverview& overview, const std::string& path,
                          std::vector<ZFileEntry>& entries, Listing* listed) const {
    int failed = 0;
    if (cl_.all) {
        // A listing made ahead also holds the directories: they go below
        // with everything else that is no file.
        if (listed) {
            failed = listed->failed;
            entries = std::move(listed->found);
        } else {
            failed = ZFileEntry::SearchDirectory(path, kAttrReadOnly | kAttrArchive, entries);
        }
        const bool byExtension = app_.groupByExtension() != 0;
        std::stable_sort(entries.begin(), entries.end(),
                         [byExtension](const ZFileEntry& a, const ZFileEntry& b) {
                             return FileListLess(a, b, byExtension);
                         });
    } else if (listed) {
        failed = listed->failed;
        if (failed == 0)
            overview.FillFileListFrom(std::move(listed->found));
        entries = overview.fileList();
    } else {
        failed = overview.FillFileList();
        entries = overview.fileList();
    }
    if (failed != 0)
        return failed;
    std::erase_if(entries,
                  [](const ZFileEntry& e) { return !e.IsFile() || IsTelltaleFile(e.Text()); });
    return 0;
}

void BatchRun::LookAhead() {
    // Enough files waiting to keep every worker busy while the directory
    // whose turn it is is scheduled and reported.
    // A directory's turn waits for its slowest file, so the look goes far
    // enough for the largest file to have been done long before.
    const std::size_t wanted = 64 * static_cast<std::size_t>(workers_->Count());
    std::size_t pending = 0;
    for (const auto& preview : previews_)
        pending += preview->FilesPending();
    while (ahead_ < upcoming_.size() && pending < wanted && previews_.size() < 1024) {
        ListAhead();
        const std::string& path = upcoming_[ahead_];
        Listing* listed = TakeListing(ahead_);
        auto preview = std::make_unique<DirectoryPreview>(
            app_, path, *workers_, [&](ZOverview& overview, std::vector<ZFileEntry>& entries) {
                return ListEntries(overview, path, entries, listed);
            });
        if (listed)
            listings_[ahead_] = ListingJob();
        pending += preview->Files();
        previews_.push_back(std::move(preview));
        ++ahead_;
    }
}

void BatchRun::ListAhead() {
    // Read in runs, well before the look ahead comes to them: the workers
    // take these before any file to paginate.
    const std::size_t runLength = 4 * static_cast<std::size_t>(workers_->Count());
    if (listedUpTo_ > ahead_ + runLength / 2 || listedUpTo_ >= upcoming_.size())
        return;
    listings_.resize(upcoming_.size());
    const std::size_t from = std::max(listedUpTo_, ahead_);
    const std::size_t to = std::min(upcoming_.size(), from + runLength);
    std::vector<std::shared_ptr<Listing>> run;
    for (std::size_t i = from; i < to; ++i) {
        auto listing = std::make_shared<Listing>();
        listing->path = upcoming_[i];
        listings_[i].listing = listing;
        listings_[i].item = i - from;
        run.push_back(std::move(listing));
    }
    listedUpTo_ = to;
    const auto batch = workers_->SubmitFirst(run.size(), [run](int, std::size_t i) {
        Listing& listing = *run[i];
        listing.failed =
            ZFileEntry::SearchDirectory(listing.path, ZOverview::kListingMask, listing.found);
        listing.done = true;
    });
    for (std::size_t i = from; i < to; ++i)
        listings_[i].batch = batch;
}

BatchRun::Listing* BatchRun::TakeListing(std::size_t number) {
    if (number >= listings_.size() || !listings_[number].listing)
        return nullptr;
    ListingJob& job = listings_[number];
    job.batch->Wait(job.item);
    // Kept until the preview made with it has listed.
    return job.listing->done ? job.listing.get() : nullptr;
}

int BatchRun::MakeCurrent(const std::string& path) {
    return current_.Path() != path ? current_.Set(path) : 0;
}

bool BatchRun::ScheduleDirectory(const std::string& arg, const std::string& path) {
    // Its turn: what was looked at ahead for it is taken, and the look goes
    // on to the directories after it.
    std::unique_ptr<DirectoryPreview> preview;
    if (turn_ < upcoming_.size() && upcoming_[turn_] == path) {
        if (ahead_ > turn_) {
            preview = std::move(previews_.front());
            previews_.pop_front();
        }
        ++turn_;
        ahead_ = std::max(ahead_, turn_);
        LookAhead();
    }
    // Without its history (the telltale's load was given up, and said why)
    // the run would print or mark pages on a guess: it stops.
    int loaded = 0;
    const bool adopt = preview && preview->Usable() && current_.Path() != path;
    if (adopt)
        loaded = current_.Set(path, preview->TakeTelltale());
    else
        loaded = MakeCurrent(path);
    if (loaded != 0) {
        failed_ = true;
        return false;
    }
    // The listing made ahead stands when it was made with the settings of
    // now (over the telltale just adopted).
    std::vector<ZFileEntry> entries;
    if (adopt && preview->ListedWith() == DirectoryPreview::ListingSettings(app_)) {
        entries = preview->Entries();
    } else if (const int failed = ListEntries(*overview_, path, entries); failed != 0) {
        prompts_.Notify(MessageOf(failed), arg);
        failed_ = true;
        return true;
    }
    bool go = true;
    bool refusedBefore = prompts_.Refused();
    overview_->ScheduleFiles(
        entries, workers_.get(),
        [&](const ZFileEntry& entry, ScheduleResult result, ZScheduledFile* file) {
            go = Scheduled(JoinShown(arg, entry.Text()), entry, result, file, refusedBefore);
            refusedBefore = prompts_.Refused();
            return go;
        },
        adopt ? preview.get() : nullptr);
    std::fflush(stdout);
    return go;
}

bool BatchRun::ScheduleTree(const std::string& arg, const std::string& root,
                            const SourceTree& tree) {
    // A directory below the root is shown as the argument with its relative path.
    auto shown = [&](const std::string& path) {
        return path.size() <= root.size() ? arg : JoinShown(arg, path.substr(root.size() + 1));
    };
    std::fflush(stdout);
    for (const SourceTree::Skipped& s : tree.skipped) {
        if (s.hidden) {
            std::fprintf(stderr, "marlinde: skipped the hidden directory %s\n",
                         shown(s.path).c_str());
            continue;
        }
        std::fprintf(stderr, "marlinde: skipped %s: it cannot be read and written (%s)\n",
                     shown(s.path).c_str(), std::strerror(s.error));
        failed_ = true;
    }
    for (const std::string& dir : tree.directories)
        if (!ScheduleDirectory(shown(dir), dir))
            return false;
    return true;
}

bool BatchRun::ScheduleNamedFile(const std::string& arg, const std::string& path) {
    const std::string dir = std::filesystem::path(path).parent_path().string();
    const std::string name = std::filesystem::path(path).filename().string();
    if (MakeCurrent(dir.empty() ? "/" : dir) != 0) {
        failed_ = true;
        return false;
    }
    // A file named on the command line is taken whatever the filter says,
    // hidden and read-only ones too; devices and pipes are no sources. Only
    // this name is looked at, so that naming every file of a directory does
    // not list the directory once per file.
    ZFileEntry entry;
    const int failed = ZFileEntry::FindInDirectory(
        current_.Path(), name, kAttrReadOnly | kAttrArchive | kAttrHidden, entry);
    if (failed == 0 && entry.IsFile())
        return ScheduleOne(JoinShown("", arg), entry);
    if (failed != 0 && failed != kNotFound) {
        prompts_.Notify(MessageOf(failed), arg);
        failed_ = true;
        return true;
    }
    // There, but nothing to read as a source: a pipe, a device or a socket.
    struct stat st;
    const bool special = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    prompts_.Notify(special ? MessageId::InvalidFile : kReasonUnknown, arg);
    failed_ = true;
    return true;
}

bool BatchRun::ScheduleOne(const std::string& shown, const ZFileEntry& entry) {
    const bool refusedBefore = prompts_.Refused();
    ZScheduledFile* file = nullptr;
    const ScheduleResult result = overview_->ScheduleFile(entry, &file);
    const bool go = Scheduled(shown, entry, result, file, refusedBefore);
    std::fflush(stdout);
    return go;
}

bool BatchRun::Scheduled(const std::string& shown, const ZFileEntry& entry, ScheduleResult result,
                         const ZScheduledFile* file, bool refusedBefore) {
    if (result == ScheduleResult::Scheduled) {
        if (cl_.command == C::Status && file)
            StatusLine(shown, *file);
        return true;
    }
    ++skipped_;
    if (cl_.command == C::Status) {
        // Not paginated: its print history's state, and why not instead of pages.
        std::printf("%s  %s  %s\n", shown.c_str(), TelltaleWord(telltale_.Status(entry)),
                    prompts_.LastText().c_str());
    }
    // Stop when a question went unanswered; a skipped file lets the run go on.
    return !(prompts_.Refused() && !refusedBefore);
}

void BatchRun::StatusLine(const std::string& shown, const ZScheduledFile& file) {
    // Not flushed line by line (a write per file): the stream goes out when
    // its buffer fills, before anything is written to standard error, and
    // when a directory is done.
    std::printf("%s  %s  %s\n", shown.c_str(), SelectionWord(ScheduledPrintSelection(file)),
                ScheduledSelectionText(file).c_str());
}

// Pages a telltale record could not take (a file with more pages than a
// record holds): said on standard error, with what becomes of them.
static void NotRecordedNote(std::uint64_t pages, const char* fate) {
    std::fprintf(stderr,
                 "marlinde: %s not recorded (a telltale record holds at most %zu pages of a "
                 "file): they %s next time\n",
                 PageCountText(pages).c_str(), telltale::kMaxPageEntries, fate);
}

int BatchRun::Print() {
    ZSchedule& schedule = overview_->schedule();
    if (schedule.Empty()) {
        std::puts("Nothing to print: no file was scheduled.");
        return ExitStatus(true);
    }
    // The PDF takes its name by a rename: over a source of the run or its
    // telltale file it would take the user's text or the print history.
    if (!cl_.output.empty())
        if (const std::string input = InputReplacedBy(schedule, AbsolutePath(cl_.output));
            !input.empty()) {
            std::fprintf(stderr,
                         "marlinde: --output %s would replace %s, which this run reads; nothing "
                         "was printed (give the PDF another name)\n",
                         cl_.output.c_str(), input.c_str());
            return 1;
        }
    const ScheduleStatistics s = ComputeScheduleStatistics(schedule);
    const std::unique_ptr<PrinterSource> printer =
        printers_(cl_.output.empty() ? std::string() : AbsolutePath(cl_.output));
    // A printer of the print system: the one named, with the options given.
    auto* cairo = dynamic_cast<CairoPrinterSource*>(printer.get());
    if (cairo != nullptr) {
        cairo->SetChosenPrinter(cl_.printer);
        PrintOptions options;
        for (const std::string& option : cl_.printOptions) {
            if (!ParsePrintOption(option, options)) {
                std::fprintf(stderr, "marlinde: -o %s is not a printer option NAME=VALUE\n",
                             option.c_str());
                return 1;
            }
        }
        cairo->SetOptions(std::move(options));
    }
    const std::string noPrinter;
    const std::string& printerName = cairo != nullptr ? cairo->lastPrinter() : noPrinter;
    BatchProgress progress(stderr, isatty(STDERR_FILENO) != 0, s.pagesToPrint);
    PrintSetup setup;
    setup.printer = printer.get();
    setup.fonts = app_.printingFonts();
    setup.linesPerPage = app_.linesPerPage();
    setup.prompts = &prompts_;
    setup.progress = &progress;
    EngineSchedulePrinter engine(setup);

    std::vector<std::string> readOnly;
    for (const auto& dir : schedule.Directories())
        if (!dir->writable)
            readOnly.push_back(dir->path);

    g_progress = &progress;
    // Without SA_RESTART, so that a Ctrl+C at a question on the terminal ends
    // the wait for an answer (read as Cancel) instead of being swallowed. A
    // SIGTERM or SIGHUP (a session or a job control that ends the run) stops
    // the print as Ctrl+C does: killed on the spot, the run would leave its
    // unfinished PDF beside the target. A SIGTERM or SIGHUP the run was
    // started to ignore (nohup) stays ignored; Ctrl+C is always the user's.
    constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction interrupt = {};
    struct sigaction previous[std::size(kStopSignals)] = {};
    bool caught[std::size(kStopSignals)] = {};
    interrupt.sa_handler = OnBatchInterrupt;
    sigemptyset(&interrupt.sa_mask);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        caught[i] = sigaction(kStopSignals[i], nullptr, &previous[i]) == 0 &&
                    (kStopSignals[i] == SIGINT || previous[i].sa_handler != SIG_IGN) &&
                    sigaction(kStopSignals[i], &interrupt, nullptr) == 0;
    std::uint64_t recorded = 0;
    const CommandResult result = PrintSchedule(schedule, engine, Context(), &recorded);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        if (caught[i])
            sigaction(kStopSignals[i], &previous[i], nullptr);
    g_progress = nullptr;

    if (result == CommandResult::Done || result == CommandResult::Unread)
        for (const auto& path : readOnly)
            std::fprintf(stderr,
                         "marlinde: %s cannot be written: what was printed from it is not "
                         "recorded, so it prints again next time\n",
                         path.c_str());
    const auto printedLine = [&] {
        std::printf("Printed %s from %u %s%s%s.\n", PageCountText(s.pagesToPrint).c_str(),
                    s.filesToPrint, s.filesToPrint == 1 ? "file" : "files",
                    cl_.output.empty() && printerName.empty() ? "" : " to ",
                    cl_.output.empty() ? printerName.c_str() : cl_.output.c_str());
    };
    switch (result) {
    case CommandResult::Done:
        if (recorded < s.writablePagesToPrint)
            NotRecordedNote(s.writablePagesToPrint - recorded, "print again");
        printedLine();
        return ExitStatus(true);
    case CommandResult::Unread:
        // The pages went out, but those of the files still scheduled without
        // their text: they are not recorded, and the run fails.
        for (const auto& dir : schedule.Directories())
            for (const auto& file : dir->files)
                std::fprintf(stderr,
                             "marlinde: %s/%s could not be read while it printed: its pages are "
                             "not recorded, so they print again next time\n",
                             dir->path.c_str(), file->entry.Text().c_str());
        printedLine();
        return 1;
    case CommandResult::Nothing:
        std::printf("Nothing to print: no page changed since it was last printed%s.\n",
                    cl_.output.empty() ? "" : "; no PDF file was written");
        return ExitStatus(true);
    case CommandResult::Declined:
        return 1;
    default:
        if (!printerName.empty() && cairo->lastFailure() != 0)
            std::fprintf(stderr, "marlinde: the printer %s did not take the job: %s\n",
                         printerName.c_str(),
                         cairo->lastFailureDetail().empty() ? "no reason given"
                                                            : cairo->lastFailureDetail().c_str());
        std::fputs("marlinde: printing failed or was cancelled; nothing was recorded, so the "
                   "same pages print again next time\n",
                   stderr);
        if (cl_.output.empty() && printerName.empty())
            std::fputs("marlinde: to print to a PDF file, give --output FILE.pdf\n", stderr);
        return 1;
    }
}

int BatchRun::Update() {
    ZSchedule& schedule = overview_->schedule();
    if (schedule.Empty()) {
        std::puts("Nothing to update: no file was scheduled.");
        return ExitStatus(true);
    }
    if (schedule.writableDirectories() == 0) {
        std::fputs("marlinde: no scheduled directory can be written; nothing to update\n", stderr);
        return 1;
    }
    const ScheduleStatistics s = ComputeScheduleStatistics(schedule);
    std::uint64_t recorded = 0;
    switch (UpdateSchedule(schedule, Context(), &recorded)) {
    case CommandResult::Done: {
        // What the telltale files now hold, not what was asked for.
        const auto marked =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(recorded, s.writablePagesToPrint));
        if (marked < s.writablePagesToPrint)
            NotRecordedNote(s.writablePagesToPrint - marked, "are still due");
        std::printf("Marked %s from %u %s up to date.\n", PageCountText(marked).c_str(),
                    s.writableFilesToPrint, s.writableFilesToPrint == 1 ? "file" : "files");
        return ExitStatus(true);
    }
    case CommandResult::Nothing:
        std::puts("Nothing to update: every page is up to date.");
        return ExitStatus(true);
    case CommandResult::Failed:
        std::fputs("marlinde: recording failed; the pages not recorded are still due next time\n",
                   stderr);
        return 1;
    default:
        return 1;
    }
}

int BatchRun::Fallback() {
    const std::string& arg = cl_.paths.front();
    const std::string path = AbsolutePath(arg);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        prompts_.Notify(MessageOf(SourceIO::MessageForErrno(errno)), arg);
        return 1;
    }
    if (!S_ISDIR(st.st_mode)) {
        prompts_.Notify(MessageOf(SourceIO::MessageForErrno(ENOTDIR)), arg);
        return 1;
    }
    // A telltale file that cannot be read is what a fallback may mend: it is
    // offered all the same.
    current_.Set(path);
    switch (FallbackTelltale(Context())) {
    case CommandResult::Done:
        std::printf("Restored the telltale file of %s as it was before the last print.\n",
                    arg.c_str());
        return 0;
    case CommandResult::Nothing:
        std::fprintf(stderr,
                     "marlinde: %s has no autosave.tta: there is no earlier telltale file to "
                     "restore\n",
                     arg.c_str());
        return 1;
    default:
        return 1;
    }
}

int BatchRun::Stats() {
    const ScheduleStatistics s = ComputeScheduleStatistics(overview_->schedule());
    // The area size is that of the paginated files' blocks in whole areas, as
    // one allocator holding them all has them: the same however many workers
    // paginated them, where the areas of the workers' own allocators (each
    // with a last one in part) depend on which worker took which file. What
    // the files keep in pieces sized to them counts as the blocks it fills.
    const BlockAllocator& own = app_.pagination().blocks;
    const long blocks =
        own.BlocksInUse() + (workers_ ? workers_->BlocksInUse() : 0) +
        BlockAllocator::BlocksFor(own.PieceBytes() + (workers_ ? workers_->PieceBytes() : 0));
    const auto areas = static_cast<std::size_t>(BlockAllocator::AreasFor(blocks));
    for (const auto& [label, value] : StatisticsFields(s, areas))
        std::printf("%s: %s\n", label.c_str(), value.c_str());
    return ExitStatus(true);
}

int BatchRun::Run() {
    if (cl_.command == C::Fallback)
        return Fallback();
    const bool scheduled = Schedule();
    if (!scheduled)
        return 1;
    switch (cl_.command) {
    case C::Print:
        return Print();
    case C::Update:
        return Update();
    case C::Stats:
        return Stats();
    default: // Status: the lines were written while scheduling
        return ExitStatus(true);
    }
}

} // namespace

int ListPrintersCommand() {
    const std::vector<PrinterEntry> printers = ListPrinters();
    if (printers.empty()) {
        std::puts("No printer is set up; print to a PDF file with --output FILE.pdf.");
        return 0;
    }
    for (const PrinterEntry& p : printers) {
        std::string line = p.name;
        if (p.isDefault)
            line += "  (default)";
        if (!p.description.empty() && p.description != p.name)
            line += "  " + p.description;
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 32 || c == 127)
                c = '?';
        std::puts(line.c_str());
    }
    return 0;
}

int RunBatch(const CommandLine& commandLine, const PrinterSourceFactory& printers) {
    BatchRun run(commandLine, printers);
    return run.Finish(run.Run());
}

} // namespace marlinde
