#include "overview/OverviewHarness.h"

#include "app/CommandIds.h"
#include "app/Messages.h"
#include "engine/ZSourceFile.h"
#include "overview/ScheduleStatistics.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace marlinde::test {
namespace {

std::vector<int> Asked(const ScriptedPrompts& p) {
    std::vector<int> ids;
    for (const auto& q : p.questions())
        ids.push_back(q.messageId);
    return ids;
}

// Changes line `line` (1-based) of a CSource text.
std::string EditLine(std::string text, int line) {
    const std::string from = "int v" + std::to_string(line) + " =";
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), "int w" + std::to_string(line) + " =");
    return text;
}

TEST(ScheduleStatistics, CountsTheScheduleInOnePass) {
    OverviewHarness h;
    const ScheduleStatistics empty = ComputeScheduleStatistics(h.overview->schedule());
    const auto fields = StatisticsFields(empty, 0);
    ASSERT_EQ(fields.size(), 10u);
    for (const auto& [label, value] : fields) {
        if (label == "Pagination time ")
            EXPECT_EQ(value, "0ms");
        else if (label == "Pagination area size")
            EXPECT_EQ(value, "0K");
        else
            EXPECT_EQ(value, "0") << label;
    }
    EXPECT_EQ(StatisticsFields(empty, 3).back().second, "48K");

    // 3 and 5 pages; after an update, two pages of the first change.
    const std::string three = OverviewHarness::CSource(150);
    h.Write("src/three.c", three);
    h.Write("src/five.c", OverviewHarness::CSource(300));
    ASSERT_EQ(h.Schedule("src", "three.c"), 0);
    ASSERT_EQ(h.Schedule("src", "five.c"), 0);
    ASSERT_EQ(UpdateSchedule(h.overview->schedule(), h.Context()), CommandResult::Done);
    h.Write("src/three.c", EditLine(EditLine(three, 2), 70), 10);
    ASSERT_EQ(h.Schedule("src", "three.c"), 0);
    ASSERT_EQ(h.Schedule("src", "five.c"), 0);

    const ScheduleStatistics s = ComputeScheduleStatistics(h.overview->schedule());
    EXPECT_EQ(s.filesInSchedule, 2u);
    EXPECT_EQ(s.totalPages, 8u);
    EXPECT_EQ(s.filesToPrint, 1u);
    EXPECT_EQ(s.pagesToPrint, 2u);
    EXPECT_EQ(s.firstFileToPrint, h.Scheduled("src", "three.c"));
    EXPECT_EQ(s.codeLines, 450u);
    EXPECT_EQ(s.softPageBreaks, 6u);
}

TEST(ScheduleCommands, ConfirmationNamesOneFileOrCountsSeveral) {
    OverviewHarness h;
    h.Write("src/a.c", "int a;\n");
    h.Write("src/b.c", "int b;\n");
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    h.prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(
        ConfirmSchedule(h.overview->schedule(), MessageId::ConfirmPrint, false, h.Context()));
    ASSERT_EQ(h.prompts.questions().size(), 1u);
    EXPECT_EQ(h.prompts.questions()[0].messageId, 1017);
    EXPECT_EQ(h.prompts.questions()[0].arg1, "a.c");
    EXPECT_EQ(h.prompts.questions()[0].arg2, "1 page");

    ASSERT_EQ(h.Schedule("src", "b.c"), 0);
    h.prompts.Clear();
    EXPECT_TRUE(
        ConfirmSchedule(h.overview->schedule(), MessageId::ConfirmPrint, false, h.Context()));
    ASSERT_EQ(h.prompts.questions().size(), 1u);
    EXPECT_EQ(h.prompts.questions()[0].messageId, 1018);
    EXPECT_EQ(h.prompts.questions()[0].arg1, "2");
    EXPECT_EQ(h.prompts.questions()[0].arg2, "2 pages");

    // Update counts only the files of writable directories.
    h.overview->schedule().Directories().front()->writable = false;
    h.Dir("rw");
    h.Write("rw/c.c", "int c;\n");
    ASSERT_EQ(h.Schedule("rw", "c.c"), 0);
    h.prompts.Clear();
    EXPECT_TRUE(
        ConfirmSchedule(h.overview->schedule(), MessageId::ConfirmUpdate, true, h.Context()));
    ASSERT_EQ(h.prompts.questions().size(), 1u);
    EXPECT_EQ(h.prompts.questions()[0].messageId, 1021);
    EXPECT_EQ(h.prompts.questions()[0].arg1, "c.c");
    EXPECT_EQ(h.prompts.questions()[0].arg2, "1 page");
}

TEST(ScheduleCommands, PrintRecordsPerDirectoryAndEmptiesTheSchedule) {
    OverviewHarness h;
    h.Dir("lib");
    h.Write("src/a.c", "int a;\n");
    h.Write("lib/b.c", "int b;\n");
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    ASSERT_EQ(h.Schedule("lib", "b.c"), 0);
    h.current->Set(h.Path("src"));
    FakePrinter printer;
    EXPECT_EQ(PrintSchedule(h.overview->schedule(), printer, h.Context()), CommandResult::Done);
    EXPECT_EQ(printer.announcedFiles, 2u);
    EXPECT_EQ(printer.announcedPages, 2u);
    EXPECT_EQ(printer.printed, (std::vector<std::string>{"b.c", "a.c"})); // schedule order
    EXPECT_TRUE(h.overview->schedule().Empty());
    EXPECT_TRUE(h.Exists("src/marlinde.tta"));
    EXPECT_TRUE(h.Exists("lib/marlinde.tta"));
    EXPECT_EQ(h.current->Path(), h.Path("src")); // the current directory comes back

    // Nothing to print: nothing asked, nothing printed, each telltale
    // rewritten (so the fallback copy appears), the schedule emptied.
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    ASSERT_EQ(h.Schedule("lib", "b.c"), 0);
    h.prompts.Clear();
    FakePrinter idle;
    const std::string before = h.Bytes("src/marlinde.tta");
    EXPECT_EQ(PrintSchedule(h.overview->schedule(), idle, h.Context()), CommandResult::Nothing);
    EXPECT_TRUE(h.prompts.questions().empty());
    EXPECT_EQ(idle.jobs, 0);
    EXPECT_TRUE(h.overview->schedule().Empty());
    EXPECT_EQ(h.Bytes("src/autosave.tta"), before);
    EXPECT_TRUE(h.Exists("lib/autosave.tta"));
}

TEST(ScheduleCommands, CancelledPrintRecordsNothingAndPrintsTheSamePagesAgain) {
    OverviewHarness h;
    h.Write("src/a.c", OverviewHarness::CSource(100));
    h.Write("src/b.c", "int b;\n");
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    ASSERT_EQ(h.Schedule("src", "b.c"), 0);
    FakePrinter cancelled;
    cancelled.failAt = 2;
    EXPECT_EQ(PrintSchedule(h.overview->schedule(), cancelled, h.Context(false)),
              CommandResult::Failed);
    EXPECT_FALSE(h.Exists("src/marlinde.tta"));
    EXPECT_EQ(h.overview->schedule().FileCount(), 2u);

    FakePrinter again;
    EXPECT_EQ(PrintSchedule(h.overview->schedule(), again, h.Context(false)), CommandResult::Done);
    EXPECT_EQ(again.printed, cancelled.printed);
    EXPECT_EQ(again.pagesPrinted, cancelled.pagesPrinted);
}

// A file whose text could not be read while it printed went out blank: it is
// not recorded and stays scheduled, while the files printed with it are
// recorded as usual. A directory left with only such files is not written.
TEST(ScheduleCommands, AFilePrintedWithoutItsTextIsNotRecorded) {
    // The telltale's bytes but its creation time (bytes 4-7 of the block).
    const auto withoutCreated = [](std::string bytes) {
        if (bytes.size() >= 8)
            bytes.replace(4, 4, 4, '\0');
        return bytes;
    };
    OverviewHarness h;
    h.Dir("lib");
    h.Write("src/a.c", OverviewHarness::CSource(100));
    h.Write("src/b.c", OverviewHarness::CSource(80));
    h.Write("lib/c.c", "int c;\n");
    // What a print of a.c alone leaves in src (then forgotten again).
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    FakePrinter one;
    ASSERT_EQ(PrintSchedule(h.overview->schedule(), one, h.Context(false)), CommandResult::Done);
    const std::string expected = withoutCreated(h.Bytes("src/marlinde.tta"));
    ASSERT_FALSE(expected.empty());
    h.current->Set(h.Path("lib"));
    std::filesystem::remove(h.Path("src/marlinde.tta"));
    std::filesystem::remove(h.Path("src/autosave.tta"));

    ASSERT_EQ(h.Schedule("lib", "c.c"), 0);
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    ASSERT_EQ(h.Schedule("src", "b.c"), 0);
    FakePrinter printer;
    printer.textMissingAt = 3; // order: lib/c.c, src/a.c, src/b.c
    EXPECT_EQ(PrintSchedule(h.overview->schedule(), printer, h.Context(false)),
              CommandResult::Unread);
    EXPECT_EQ(printer.printed, (std::vector<std::string>{"c.c", "a.c", "b.c"}));
    EXPECT_EQ(one.pagesPrinted, 2u);
    EXPECT_EQ(withoutCreated(h.Bytes("src/marlinde.tta")), expected); // nothing of b.c
    EXPECT_TRUE(h.Exists("lib/marlinde.tta"));
    EXPECT_EQ(h.overview->schedule().FileCount(), 1u);
    EXPECT_NE(h.Scheduled("src", "b.c"), nullptr);
    EXPECT_EQ(h.current->Path(), h.Path("src"));

    // The next print prints b.c's pages again, and records them.
    const std::uint32_t due = ScheduledPagesToPrint(*h.Scheduled("src", "b.c"));
    EXPECT_GT(due, 0u);
    FakePrinter again;
    EXPECT_EQ(PrintSchedule(h.overview->schedule(), again, h.Context(false)), CommandResult::Done);
    EXPECT_EQ(again.printed, (std::vector<std::string>{"b.c"}));
    EXPECT_EQ(again.pagesPrinted, due);
    EXPECT_TRUE(h.overview->schedule().Empty());

    // The only file of a directory: that directory's telltale is not written.
    h.Dir("new");
    h.Write("new/d.c", "int d;\n");
    ASSERT_EQ(h.Schedule("new", "d.c"), 0);
    FakePrinter blank;
    blank.textMissingAt = 1;
    EXPECT_EQ(PrintSchedule(h.overview->schedule(), blank, h.Context(false)),
              CommandResult::Unread);
    EXPECT_FALSE(h.Exists("new/marlinde.tta"));
    EXPECT_FALSE(h.Exists("new/autosave.tta"));
    EXPECT_EQ(h.overview->schedule().FileCount(), 1u);

    // From the editing window: nothing recorded, the pages still due.
    ZScheduledFile& d = *h.Scheduled("new", "d.c");
    FakePrinter window;
    window.textMissingAt = 1;
    FileCommandHooks hooks;
    h.prompts.QueueAnswer(PromptAnswer::Ok);
    EXPECT_EQ(PrintOneFile(d, window, h.Context(false), hooks), CommandResult::Failed);
    EXPECT_EQ(window.printed.size(), 1u);
    EXPECT_FALSE(h.Exists("new/marlinde.tta"));
    EXPECT_EQ(ScheduledPagesToPrint(d), 1u);
}

TEST(ScheduleCommands, SoftBreakWarningComesFirstAndOnlyWhenTheSettingIsOn) {
    OverviewHarness h;
    h.Write("src/long.c", OverviewHarness::CSource(150));
    ASSERT_EQ(h.Schedule("src", "long.c"), 0);
    FakePrinter printer;
    h.prompts.QueueAnswer(PromptAnswer::Ok);
    h.prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(PrintSchedule(h.overview->schedule(), printer, h.Context(true)),
              CommandResult::Declined);
    EXPECT_EQ(Asked(h.prompts), (std::vector<int>{1019, 1017}));
    EXPECT_EQ(h.prompts.questions()[0].arg1, "long.c");
    EXPECT_EQ(h.prompts.questions()[0].arg2, "2 soft page breaks");

    // Report Soft Page Breaks turned off (and written at once): no warning.
    ASSERT_TRUE(h.app->OnOptionCommand(command::kReportSoft));
    EXPECT_EQ(h.app->GetProfileInt("Options", "ReportSoft", -1), 0);
    h.prompts.Clear();
    h.prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(PrintSchedule(h.overview->schedule(), printer, h.Context(h.app->reportSoft() != 0)),
              CommandResult::Declined);
    EXPECT_EQ(Asked(h.prompts), (std::vector<int>{1017}));
    ASSERT_TRUE(h.app->OnOptionCommand(command::kReportSoft));

    // Declining the warning asks nothing more and prints nothing.
    h.Write("src/more.c", OverviewHarness::CSource(70));
    ASSERT_EQ(h.Schedule("src", "more.c"), 0);
    h.prompts.Clear();
    h.prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(PrintSchedule(h.overview->schedule(), printer, h.Context(true)),
              CommandResult::Declined);
    EXPECT_EQ(Asked(h.prompts), (std::vector<int>{1020}));
    EXPECT_EQ(h.prompts.questions()[0].arg1, "2");
    EXPECT_EQ(printer.jobs, 0);
}

TEST(ScheduleCommands, FallbackRestoresTheTelltaleOfTheFirstPrintOnce) {
    OverviewHarness h;
    const std::string text = OverviewHarness::CSource(20);
    h.Write("src/a.c", text);
    FakePrinter printer;
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    ASSERT_EQ(PrintSchedule(h.overview->schedule(), printer, h.Context()), CommandResult::Done);
    const std::string first = h.Bytes("src/marlinde.tta");
    h.Write("src/a.c", EditLine(text, 3), 10);
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    ASSERT_EQ(PrintSchedule(h.overview->schedule(), printer, h.Context()), CommandResult::Done);
    ASSERT_NE(h.Bytes("src/marlinde.tta"), first);

    h.prompts.Clear();
    h.prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(FallbackTelltale(h.Context()), CommandResult::Declined);
    EXPECT_EQ(Asked(h.prompts), (std::vector<int>{1057}));
    EXPECT_TRUE(h.Exists("src/autosave.tta"));

    EXPECT_EQ(FallbackTelltale(h.Context()), CommandResult::Done);
    EXPECT_EQ(h.Bytes("src/marlinde.tta"), first);
    EXPECT_FALSE(h.Exists("src/autosave.tta"));
    h.prompts.Clear();
    EXPECT_EQ(FallbackTelltale(h.Context()), CommandResult::Nothing);
    EXPECT_TRUE(h.prompts.questions().empty());

    // The lost print can be repeated.
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    EXPECT_EQ(ScheduledPagesToPrint(*h.Scheduled("src", "a.c")), 1u);
}

TEST(ScheduleCommands, OneFileWithNothingToPrint) {
    OverviewHarness h;
    h.Write("src/a.c", "int a;\n");
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    FakePrinter printer;
    FileCommandHooks hooks;
    ZScheduledFile& file = *h.Scheduled("src", "a.c");
    ASSERT_EQ(UpdateOneFile(file, h.Context(), hooks), CommandResult::Done);
    EXPECT_EQ(ScheduledPagesToPrint(file), 0u);
    const std::string recorded = h.Bytes("src/marlinde.tta");

    // Print: nothing asked, nothing printed, nothing written.
    h.prompts.Clear();
    EXPECT_EQ(PrintOneFile(file, printer, h.Context(), hooks), CommandResult::Nothing);
    EXPECT_TRUE(h.prompts.questions().empty());
    EXPECT_EQ(printer.jobs, 0);
    EXPECT_FALSE(h.Exists("src/autosave.tta"));

    // Update: the telltale is rewritten and autosave.tta replaced all the same.
    EXPECT_EQ(UpdateOneFile(file, h.Context(), hooks), CommandResult::Nothing);
    EXPECT_EQ(Asked(h.prompts), std::vector<int>{});
    EXPECT_EQ(h.Bytes("src/autosave.tta"), recorded);
    EXPECT_EQ(h.Bytes("src/marlinde.tta"), recorded);
}

TEST(ScheduleCommands, OneFilePrintWarnsThenConfirmsAndRecordsInItsOwnDirectory) {
    OverviewHarness h;
    h.Dir("other");
    h.Write("src/long.c", OverviewHarness::CSource(100));
    h.Write("other/long.c", "int unrelated;\n"); // same name, another directory
    ASSERT_EQ(h.Schedule("src", "long.c"), 0);
    ZScheduledFile& file = *h.Scheduled("src", "long.c");
    // The overview shows another directory meanwhile.
    h.current->Set(h.Path("other"));
    FakePrinter printer;
    FileCommandHooks hooks;
    h.prompts.QueueAnswer(PromptAnswer::Yes);
    h.prompts.QueueAnswer(PromptAnswer::Ok);
    EXPECT_EQ(PrintOneFile(file, printer, h.Context(), hooks), CommandResult::Done);
    EXPECT_EQ(Asked(h.prompts), (std::vector<int>{1019, 1017}));
    EXPECT_EQ(h.prompts.questions()[0].buttons, PromptButtons::YesNo);
    EXPECT_EQ(h.prompts.questions()[1].arg2, "2 pages");
    EXPECT_EQ(printer.announcedPages, 2u);
    // The record went to the file's own directory, not the one shown, which
    // is current again afterwards.
    EXPECT_TRUE(h.Exists("src/marlinde.tta"));
    EXPECT_FALSE(h.Exists("other/marlinde.tta"));
    EXPECT_EQ(h.current->Path(), h.Path("other"));
    EXPECT_EQ(ScheduledPagesToPrint(file), 0u);

    // Edited on disk: revalidation marks the changes against the file's own
    // directory's telltale (page 1 still matches), not the one shown.
    h.Write("src/long.c", OverviewHarness::CSource(101), 10);
    EXPECT_FALSE(h.overview->RevalidateSchedule());
    EXPECT_EQ(ScheduledPagesToPrint(file), 1u);
    EXPECT_EQ(h.current->Path(), h.Path("other"));

    // Declining the warning prints nothing.
    h.prompts.Clear();
    h.prompts.QueueAnswer(PromptAnswer::No);
    EXPECT_EQ(PrintOneFile(file, printer, h.Context(), hooks), CommandResult::Declined);
    EXPECT_EQ(Asked(h.prompts), (std::vector<int>{1019}));
    EXPECT_EQ(printer.jobs, 1);
}

// The real file layer, except that one file cannot be read.
class UnreadableFile : public TelltaleFileLayer {
public:
    std::string path;
    int ReadFile(const std::string& p, std::vector<uint8_t>& bytes, std::size_t limit) override {
        if (p == path) {
            bytes.clear();
            return EIO;
        }
        return TelltaleFileLayer::ReadFile(p, bytes, limit);
    }
};

TEST(ScheduleCommands, AFileMarkedAgainWhileAnotherDirectoryIsShownGoesByItsOwnDirectorysRecord) {
    enum class Own { Intact, Missing, Damaged, Unreadable, Locked };
    struct Case {
        Own own;
        std::uint32_t toPrint; // of 3 pages, one changed since its record
        int said;              // the message shown, naming other's telltale
    };
    const Case cases[] = {
        {Own::Intact, 1, 0},
        {Own::Missing, 3, 0},
        {Own::Damaged, 3, ZTelltale::kDamagedMessage},
        {Own::Unreadable, 3, MessageForErrno(EIO)},
        {Own::Locked, 3, ZTelltale::kNotAvailableMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.own));
        UnreadableFile layer;
        OverviewHarness h;
        h.Dir("other");
        // other/a.c was recorded as it was; its second page has changed
        // since. src/a.c, of the same name, is recorded as other/a.c is now.
        const std::string text = OverviewHarness::CSource(150);
        h.Write("other/a.c", text, 200);
        ASSERT_EQ(h.Schedule("other", "a.c"), 0);
        ASSERT_EQ(UpdateSchedule(h.overview->schedule(), h.Context()), CommandResult::Done);
        h.Write("other/a.c", EditLine(text, 70));
        h.Write("src/a.c", EditLine(text, 70));
        ASSERT_EQ(h.Schedule("src", "a.c"), 0);
        ASSERT_EQ(UpdateSchedule(h.overview->schedule(), h.Context()), CommandResult::Done);
        ASSERT_EQ(h.Schedule("other", "a.c"), 0);
        ZScheduledFile& file = *h.Scheduled("other", "a.c");
        ASSERT_EQ(ScheduledPageCount(file), 3u);
        ASSERT_EQ(ScheduledPagesToPrint(file), 1u);

        const std::string own = h.Path("other/marlinde.tta");
        int other = -1;
        switch (c.own) {
        case Own::Intact:
            break;
        case Own::Missing:
            std::filesystem::remove(own);
            break;
        case Own::Damaged:
            // A block past the end after the intact one that holds a.c.
            std::ofstream(own, std::ios::binary | std::ios::app) << std::string("\xff\xff\0\0", 4);
            break;
        case Own::Unreadable:
            layer.path = own;
            h.current->SetFileLayer(layer);
            break;
        case Own::Locked:
            other = ::open(h.Path("other").c_str(), O_RDONLY | O_DIRECTORY);
            ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
            h.telltale->SetLockPatience(0);
            break;
        }
        h.current->Set(h.Path("src"));
        const std::string ownBytes = h.Bytes("other/marlinde.tta");
        const std::string shownBytes = h.Bytes("src/marlinde.tta");
        const std::string shownAutosave = h.Bytes("src/autosave.tta");
        const bool ownAutosave = h.Exists("other/autosave.tta");
        h.prompts.Clear();
        if (c.own == Own::Locked)
            h.prompts.QueueAnswer(PromptAnswer::Cancel); // Cancel is held back here

        // Marked again (as every page-break edit does) with src shown: the
        // record of other's own telltale decides, src's namesake nothing;
        // without a sound one every page prints.
        file.source->MarkChangedPages();
        EXPECT_EQ(ScheduledPagesToPrint(file), c.toPrint);
        if (c.said == 0) {
            EXPECT_TRUE(h.prompts.questions().empty());
        } else {
            ASSERT_EQ(h.prompts.questions().size(), 1u);
            EXPECT_EQ(h.prompts.questions()[0].messageId, c.said);
            EXPECT_EQ(h.prompts.questions()[0].arg1, own);
            // Said once, not at every edit (the lock is asked about again).
            file.source->MarkChangedPages();
            EXPECT_EQ(h.prompts.questions().size(), c.own == Own::Locked ? 2u : 1u);
        }
        // Only read: neither directory's telltale nor fallback copy changed.
        EXPECT_EQ(h.Bytes("other/marlinde.tta"), ownBytes);
        EXPECT_EQ(h.Exists("other/autosave.tta"), ownAutosave);
        EXPECT_EQ(h.Bytes("src/marlinde.tta"), shownBytes);
        EXPECT_EQ(h.Bytes("src/autosave.tta"), shownAutosave);
        EXPECT_EQ(h.current->Path(), h.Path("src"));
        if (other >= 0)
            ::close(other);
    }
}

TEST(ScheduleCommands, UpdateAfterSavingEditsRecordsTheFileAsItIsNow) {
    OverviewHarness h;
    h.Write("src/a.c", "int a;\n");
    ASSERT_EQ(h.Schedule("src", "a.c"), 0);
    ZScheduledFile& file = *h.Scheduled("src", "a.c");
    // The editing window writes its page breaks into the file: a new time.
    struct SavingHooks : FileCommandHooks {
        OverviewHarness& h;
        ZScheduledFile& file;
        SavingHooks(OverviewHarness& harness, ZScheduledFile& f) : h(harness), file(f) {}
        int SaveEdits() override {
            h.Write("src/a.c", "int a;\n", 5);
            file.source->SetModificationTime(static_cast<std::uint32_t>(h.Entry("a.c").time));
            return 0;
        }
    } hooks(h, file);
    ASSERT_EQ(UpdateOneFile(file, h.Context(), hooks), CommandResult::Done);
    EXPECT_EQ(file.entry.time, h.Entry("a.c").time);
    EXPECT_EQ(h.telltale->Status(h.Entry("a.c")), TelltaleStatus::Unchanged);
    EXPECT_FALSE(h.overview->RevalidateSchedule());
}

} // namespace
} // namespace marlinde::test
