/*
 * Follows an edit from the window to the source on disk and, in the first test, on to the printed
 * pages. The tests set up a ZApp and a main frame, schedule a file through the overview and open
 * its editing window, then change the source by keystrokes, by a direct call or from outside. The
 * first test also runs the program as a separate process before and after the edit; the shared
 * profile and source file are what tie those runs to the window session. ScriptedPrompts records
 * the questions raised, so a test can also require that none was.
 */
#include "EditViewHarness.h"

#include "engine/PageBreak.h"
#include "overview/ZOverFrame.h"
#include "overview/ZOverview.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

namespace marlinde {
namespace {

namespace fs = std::filesystem;

// Runs the program with the journey's profile; its standard output.
std::string RunProgram(const std::string& profile, const QStringList& arguments, int* status) {
    QProcess process;
    // Starts from the inherited environment and adds one variable, so the child keeps its search
    // path and other settings while using the given profile.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MARLINDE_INI"), QString::fromStdString(profile));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(MARLINDE_BINARY), arguments);
    process.waitForFinished(60000);
    *status = process.exitCode();
    // Standard error stays on its own channel, so messages written there do not appear in the
    // returned text.
    return process.readAllStandardOutput().toStdString();
}

// Cuts the count out of pdfinfo's "Pages:" line: the label is six characters, and trimming removes
// the padding, so "Pages:   5" gives "5". Without such a line the result is "?", which std::stoi
// in the caller rejects by throwing.
std::string PdfPages(const std::string& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
    info.waitForFinished(30000);
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    for (const QString& line : out.split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toStdString();
    return "?";
}

// Over a copy of the samples printed once: display a C file, select a text
// line, Insert, type a title, Enter, go to the overview. The marker is in the
// source, --show shows the topic, and the next print prints only the pages
// that changed.
TEST(EditJourney, InsertATitledBreakWithTheKeyboardAndPrintTheChangedPages) {
    // The test writes into the source and prints it twice, so it works on its own copy of the
    // samples.
    test::TempDir dir;
    const std::string samples = dir.File("samples");
    fs::copy(MARLINDE_FIXTURES "/../../samples", samples, fs::copy_options::recursive);
    const std::string profile = dir.File("MARLINDE.INI");
    const std::string source = samples + "/lines.c";
    int status = -1;
    RunProgram(profile,
               {QStringLiteral("--print"), QString::fromStdString(source),
                QStringLiteral("--output"), QString::fromStdString(dir.File("first.pdf")),
                QStringLiteral("--yes")},
               &status);
    ASSERT_EQ(status, 0);
    // Kept from before the edit: it shows later both that typing alone writes nothing and exactly
    // which bytes the edit added.
    const std::string before = test::ReadFile(source);

    test::EnsureApplication();
    ScriptedPrompts prompts;
    {
        // The block limits the life of the application and its windows, so they are gone before
        // the program runs again on the same profile and source.
        ZApp app(profile, prompts, [](int) {});
        app.Start();
        ZMainFrame frame(app);
        frame.resize(900, 700);
        // The overview's logic comes from the ZOverview below; this widget just gives the frame a
        // second window. Activating it later is how the editing window is left.
        auto* stand = new test::OverviewStandIn;
        QMdiSubWindow* overviewWindow = frame.AddChild(stand, stand);
        frame.show();
        QApplication::setActiveWindow(&frame);
        ZOverview overview(app, app.currentDirectory(), app.telltale(), app.pagination());
        // The directory has to be set before the list is filled, since lines.c is then looked up
        // among the entries.
        app.currentDirectory().Set(samples);
        ASSERT_EQ(overview.FillFileList(), 0);
        const auto& list = overview.fileList();
        const auto entry = std::find_if(list.begin(), list.end(),
                                        [](const ZFileEntry& e) { return e.Text() == "lines.c"; });
        ASSERT_NE(entry, list.end());
        ASSERT_EQ(overview.ScheduleFile(*entry), ScheduleResult::Scheduled);
        ZScheduledFile* scheduled = overview.FindScheduledFile(*entry);
        ASSERT_NE(scheduled, nullptr);
        MainFrameEditHost host(frame, &overview.schedule());
        ASSERT_EQ(OpenFileDisplay(app, *scheduled->source, 0, &host), 0);
        ZEditFrame* window = EditFrameOf(*scheduled->source);
        ASSERT_NE(window, nullptr);
        window->resize(760, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ZEditView& view = *window->view();

        // The line "static void print_counts(...)", brought to the screen.
        ZSourceFile& file = *scheduled->source;
        // Zero doubles as "not found": the loop stops at the first match, and the assertion after
        // it rejects zero. Calling rfind with position 0 tests for a prefix, so a call to the
        // function further along a line does not match.
        std::uint32_t target = 0;
        DisplayLine line;
        for (std::uint32_t n = 0; n < file.TotalDisplayLines() && target == 0; ++n) {
            file.ReadDisplayLine(n, line);
            if (!line.segments.empty() &&
                line.segments.front().rfind("static void print_counts", 0) == 0)
                target = n;
        }
        ASSERT_NE(target, 0u);
        // A fatal assertion inside a helper returns from the helper alone; this wrapper ends the
        // test too, so no keys are typed into a title box that never opened.
        ASSERT_NO_FATAL_FAILURE(test::InsertBreakAt(view, target));
        QLineEdit& title = *window->titleBar()->editBox();
        QTest::keyClicks(&title, QStringLiteral("Printing"));
        QTest::keyClick(&title, Qt::Key_Return);
        EXPECT_FALSE(view.editing());
        EXPECT_EQ(test::ReadFile(source), before); // written when the window is left
        // Leaving the window is what writes the pending break to the source, and it must do so
        // without asking anything.
        frame.mdiArea()->setActiveSubWindow(overviewWindow);
        EXPECT_TRUE(prompts.questions().empty());
        // Locals are destroyed in reverse order, so the overview, through which the scheduled file
        // was found, would go before the frame and its child windows. Deleting the window here
        // ends it while its file still exists.
        delete window;
    }
    const std::string after = test::ReadFile(source);
    // The marker is expected at the start of the selected line with its own CR LF, and the text on
    // both sides byte for byte as before.
    const std::size_t at = before.find("static void print_counts");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(after, before.substr(0, at) + "//* Printing */\r\n" + before.substr(at));

    const std::string shown =
        RunProgram(profile, {QStringLiteral("--show"), QString::fromStdString(source)}, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(shown.find("-Printing\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Printing . ."), std::string::npos) << shown;

    // The status has to be taken before the second print, because that print uses up the pending
    // pages it reports.
    const std::string pending =
        RunProgram(profile, {QStringLiteral("--status"), QString::fromStdString(source)}, &status);
    const std::string second = dir.File("second.pdf");
    RunProgram(profile,
               {QStringLiteral("--print"), QString::fromStdString(source),
                QStringLiteral("--output"), QString::fromStdString(second),
                QStringLiteral("--yes")},
               &status);
    ASSERT_EQ(status, 0);
    // Fewer pages than the whole file, exactly those the status named.
    const std::string first = PdfPages(dir.File("first.pdf"));
    // The break adds a page, so a full reprint would be the first count plus one: had the first
    // print 4 pages, a full one would now have 5, and the second print must stay below that.
    const std::string printed = PdfPages(second);
    // The file has one page more than it had.
    EXPECT_LT(std::stoi(printed), std::stoi(first) + 1);
    // The status gives the number of pages in parentheses, so a second print of 3 pages requires
    // "(3)" in the text taken beforehand.
    EXPECT_NE(pending.find("(" + printed + ")"), std::string::npos) << pending;
    const std::string now =
        RunProgram(profile, {QStringLiteral("--status"), QString::fromStdString(source)}, &status);
    EXPECT_NE(now.find("nothing-to-print"), std::string::npos) << now;
}

// Another editor saves the file while its window is open: when the
// application is active again the window shows the new pagination, and edits
// still pending are refused over the other program's text and reported.
TEST(EditJourney, AFileChangedByAnotherProgramShowsItsNewPaginationAndKeepsTheirText) {
    // Each round builds its directory, application and windows anew, so nothing from the round
    // without an edit reaches the one with a pending edit.
    for (bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "with a pending edit" : "no edit");
        test::TempDir dir;
        std::ofstream(dir.File("MARLINDE.INI")) << "[Options]\n";
        std::ofstream(dir.File("b.c")) << test::TopicsSource();
        const auto past = fs::file_time_type::clock::now() - std::chrono::seconds(100);
        // Sets the file's time 100 seconds back before it is listed and scheduled, so the rewrite
        // below gets a clearly different time even where file times are coarse.
        fs::last_write_time(dir.File("b.c"), past);
        test::EnsureApplication();
        ScriptedPrompts prompts;
        ZApp app(dir.File("MARLINDE.INI"), prompts, [](int) {});
        app.Start();
        ZMainFrame frame(app);
        auto* stand = new test::OverviewStandIn;
        frame.AddChild(stand, stand);
        frame.show();
        ZOverview overview(app, app.currentDirectory(), app.telltale(), app.pagination());
        app.currentDirectory().Set(dir.path());
        ASSERT_EQ(overview.FillFileList(), 0);
        const ZFileEntry entry = overview.fileList().front();
        ASSERT_EQ(overview.ScheduleFile(entry), ScheduleResult::Scheduled);
        ZSourceFile& file = *overview.FindScheduledFile(entry)->source;
        MainFrameEditHost host(frame, &overview.schedule());
        ASSERT_EQ(OpenFileDisplay(app, file, 0, &host), 0);
        ZEditFrame* window = EditFrameOf(file);
        window->resize(700, 500);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ZEditView& view = *window->view();
        if (pending) {
            // The break goes directly into the file and not through the view's keys, so the view
            // has to be told to refresh. It stays pending, because the window is not left.
            file.InsertPageBreak(view.lastLine() - 2, kTopicBreak, "Mine");
            view.RefreshAfterEdit();
        }
        // Read after the optional insert, so the later comparison is with the line count on show
        // just before the outside change.
        const std::uint32_t lastBefore = view.lastLine();

        const std::string theirs = "int theirs;\n//* Theirs */\nint more;\n";
        // The temporary stream closes at the end of the statement, so the new text is on disk
        // before the schedule is revalidated.
        std::ofstream(dir.File("b.c"), std::ios::trunc) << theirs;
        // Called directly, in place of a real switch back to the application. Afterwards the other
        // program's text must be intact, the view must agree with the file's new last line, and
        // the pending edit must be dropped and not held for a later write.
        overview.RevalidateSchedule();
        EXPECT_EQ(test::ReadFile(dir.File("b.c")), theirs);
        EXPECT_NE(view.lastLine(), lastBefore);
        EXPECT_EQ(view.lastLine(), file.LastDisplayLine());
        EXPECT_FALSE(file.HasPendingEdits());
        std::vector<int> shown;
        for (const auto& q : prompts.questions())
            shown.push_back(q.messageId);
        // Comparing the whole list fixes the number of prompts too: exactly one, message 1043,
        // with a pending edit, and none without.
        EXPECT_EQ(shown, pending ? std::vector<int>{1043} : std::vector<int>{});
        delete window;
    }
}

// The overview's start-up path schedules a file and shows it in its editing
// window in the main frame; To Parent Directory goes back to the overview.
TEST(EditJourney, TheOverviewDisplaysAFileInItsEditingWindow) {
    test::TempDir dir;
    const std::string samples = dir.File("samples");
    fs::copy(MARLINDE_FIXTURES "/../../samples", samples, fs::copy_options::recursive);
    test::EnsureApplication();
    ScriptedPrompts prompts;
    ZApp app(dir.File("MARLINDE.INI"), prompts, [](int) {});
    app.Start();
    ZMainFrame frame(app);
    frame.resize(900, 700);
    ZOverFrame* overview = ZOverFrame::Open(frame, app);
    frame.show();
    QApplication::setActiveWindow(&frame);
    frame.OpenPath(samples + "/lines.c");
    // The cast gives null when the active window is of another kind, so the assertion also proves
    // that the editing window came to the front.
    auto* window = qobject_cast<ZEditFrame*>(frame.mdiArea()->activeSubWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->view()->file(), nullptr);
    EXPECT_EQ(window->view()->file()->Path(), samples + "/lines.c");
    // Brings the commands' enabled state up to date for the window now active. The check comes
    // before the trigger because triggering a disabled action does nothing.
    frame.UpdateCommands();
    ASSERT_TRUE(frame.Action(command::kToParentDirectory)->isEnabled());
    frame.Action(command::kToParentDirectory)->trigger();
    EXPECT_EQ(frame.mdiArea()->activeSubWindow(), overview);
    EXPECT_TRUE(prompts.questions().empty());
}

} // namespace
} // namespace marlinde
