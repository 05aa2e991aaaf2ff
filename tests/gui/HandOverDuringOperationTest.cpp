#include "OverviewGuiHarness.h"

#include "app/HandOverCommand.h"
#include "editing/ZEditFrame.h"
#include "editing/ZEditView.h"
#include "editing/ZPageRangeBar.h"
#include "engine/ZPageIterator.h"
#include "engine/ZSourceFile.h"
#include "overview/ZOverFrame.h"
#include "platform/QtInstanceLink.h"
#include "print/RecordingPrintDevice.h"
#include "shell/QtPrompts.h"
#include "shell/ZMainFrame.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <map>
#include <regex>
#include <thread>

namespace marlinde {
namespace {

using test::OverviewHarness;

// The file shown in the frame's active editing window, "" for none.
std::string ActiveEditedFile(ZMainFrame& frame) {
    auto* editing = qobject_cast<ZEditFrame*>(frame.CurrentWindow());
    return editing && editing->view()->file() ? editing->view()->file()->Path() : std::string();
}

// Runs the event loop as the program's main loop does (waiting for events,
// so that the idle work runs) for about `ms` milliseconds.
void RunMainLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the main loop until nothing waits in the frame.
bool WaitUntilCarriedOut(ZMainFrame& frame) {
    QElapsedTimer t;
    t.start();
    while (frame.waitingRequests() > 0 && t.elapsed() < 5000)
        RunMainLoop(10);
    return frame.waitingRequests() == 0;
}

// This process serves the hand-over socket in a private runtime directory.
struct LinkServer {
    test::TempDir runtime;
    QtInstanceLink link;
    explicit LinkServer(ZMainFrame& frame) {
        ::chmod(runtime.path().c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));
        started = link.Start(FormOpenCommand(""), 2000);
        link.SetHandler([&frame](const std::string& path) { frame.HandOver(path); });
    }
    ~LinkServer() { qunsetenv("XDG_RUNTIME_DIR"); }
    QtInstanceLink::Role started;

    // A second instance hands `path` over from its own thread while this one
    // keeps running its event loop, as a print's progress does between pages;
    // the answer the second instance got.
    int HandOverFromAnotherInstance(const std::string& path) {
        std::atomic<int> answer{-2};
        std::thread client([&] {
            answer =
                QtInstanceLink::Send(QtInstanceLink::ServerName(), FormOpenCommand(path), 5000);
        });
        QElapsedTimer t;
        t.start();
        while (answer == -2 && t.elapsed() < 6000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        client.join();
        // The path is acted on after the answer, from the event loop.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        return answer;
    }
};

struct PrintRun {
    std::map<int, std::vector<std::string>> texts; // by page
    std::vector<int> icons;                        // the directory's files, after the print
    bool telltale = false;
    // Seen just after the hand-over's answer, while the print ran.
    int answer = 0;
    std::size_t waitingThen = 0;
    std::string directoryThen;
    int scheduledThen = 0;
    // Once the print had ended.
    std::size_t waitingAfterPrint = 0;
    std::string directoryAfter;
    std::string displayed;
    bool handedScheduled = false;
};

// The schedule of src (a.c, three pages) printed through the frame's Print;
// with `handOver`, a second instance hands other/b.c over when the first page
// has gone through.
PrintRun PrintSchedule(bool handOver) {
    OverviewHarness model;
    test::EnsureApplication();
    model.Write("src/a.c", OverviewHarness::CSource(30, {{11, "//*/"}, {21, "//*/"}}));
    model.Dir("other");
    model.Write("other/b.c", OverviewHarness::CSource(5));
    ZMainFrame frame(*model.app);
    ZOverFrame* window = ZOverFrame::Open(frame, *model.app);
    ZOverView& view = *window->view();
    frame.show();
    QApplication::processEvents();
    LinkServer server(frame);
    EXPECT_EQ(server.started, QtInstanceLink::Role::Server);

    PrintRun run;
    RecordingPrinterSource printer;
    printer.make = [&] {
        auto d = std::make_unique<RecordingPrintDevice>(1200, 1600, 600);
        d->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 2}; };
        if (handOver)
            d->afterEndPage = [&](int page) {
                if (page != 1)
                    return;
                run.answer = server.HandOverFromAnotherInstance(model.Path("other/b.c"));
                run.waitingThen = frame.waitingRequests();
                run.directoryThen = model.app->currentDirectory().Path();
                run.scheduledThen = view.scheduleList()->Count();
            };
        return d;
    };
    view.SetPrinterSource(&printer);

    view.findChild<QAbstractButton*>(QStringLiteral("ctl35005"))->click(); // all files
    view.findChild<QAbstractButton*>(QStringLiteral("ctl35003"))->click(); // schedule
    EXPECT_EQ(view.scheduleList()->Count(), 2);                            // the directory and a.c
    frame.UpdateCommands();
    EXPECT_TRUE(frame.Action(57607)->isEnabled());
    frame.Action(57607)->trigger();

    run.waitingAfterPrint = frame.waitingRequests();
    // The two runs differ in their directory and maybe the minute.
    const QString root = QString::fromStdString(model.Path("")).toUpper();
    const std::regex time(R"(\d\d [A-Z]{3} \d\d  \d\d:\d\d)");
    for (const auto& t : printer.made.at(0)->texts)
        run.texts[t.page].push_back(std::regex_replace(
            QString::fromStdString(t.text).replace(root, "ROOT/").toStdString(), time, "TIME"));
    run.telltale = model.Exists("src/marlinde.tta");
    for (int i = 0; i < view.fileList()->Count(); ++i)
        run.icons.push_back(view.fileList()->lines().Item(i).icon);

    EXPECT_TRUE(WaitUntilCarriedOut(frame));
    run.directoryAfter = model.app->currentDirectory().Path();
    run.displayed = ActiveEditedFile(frame);
    for (int i = 0; i < view.scheduleList()->Count(); ++i)
        run.handedScheduled =
            run.handedScheduled || view.scheduleList()->lines().Item(i).text == "b.c";
    if (auto* editing = qobject_cast<ZEditFrame*>(frame.mdiArea()->activeSubWindow()))
        delete editing;
    // Paths for comparing the two runs.
    if (run.directoryThen.rfind(model.Path(""), 0) == 0)
        run.directoryThen.erase(0, model.Path("").size());
    if (run.directoryAfter.rfind(model.Path(""), 0) == 0)
        run.directoryAfter.erase(0, model.Path("").size());
    if (run.displayed.rfind(model.Path(""), 0) == 0)
        run.displayed.erase(0, model.Path("").size());
    return run;
}

// A hand-over arriving while the schedule prints is answered as accepted at
// once, changes nothing beneath the print, and is carried out when the print
// has ended: its file is scheduled and displayed; the print's pages and
// telltale are those of a print without it.
TEST(HandOverDuringOperation, PrintOfTheScheduleFinishesFirstThenTheFileIsScheduledAndOpened) {
    const PrintRun alone = PrintSchedule(false);
    ASSERT_EQ(alone.texts.size(), 3u);
    ASSERT_TRUE(alone.telltale);
    EXPECT_EQ(alone.directoryAfter, "src");

    const PrintRun handed = PrintSchedule(true);
    EXPECT_EQ(handed.answer, 1);
    EXPECT_EQ(handed.waitingThen, 1u);
    EXPECT_EQ(handed.directoryThen, "src");
    EXPECT_EQ(handed.scheduledThen, 2);
    EXPECT_EQ(handed.waitingAfterPrint, 1u); // until the event loop is idle again
    EXPECT_EQ(handed.texts, alone.texts);
    EXPECT_TRUE(handed.telltale);
    EXPECT_EQ(handed.icons, alone.icons);

    EXPECT_EQ(handed.directoryAfter, "other");
    EXPECT_EQ(handed.displayed, "other/b.c");
    EXPECT_TRUE(handed.handedScheduled);
}

// The windows with their real message boxes over a directory src holding
// a.c (three pages) and other/b.c.
struct BoxedFrame {
    test::TempDir dir;
    QtPrompts prompts;
    std::unique_ptr<ZApp> app;
    std::unique_ptr<ZMainFrame> frame;
    ZOverFrame* overview = nullptr;

    BoxedFrame() {
        test::EnsureApplication();
        std::filesystem::create_directories(dir.File("src"));
        std::filesystem::create_directories(dir.File("other"));
        test::WriteFile(dir.File("src/a.c"),
                        OverviewHarness::CSource(30, {{11, "//*/"}, {21, "//*/"}}));
        test::WriteFile(dir.File("other/b.c"), OverviewHarness::CSource(5));
        test::WriteFile(dir.File("other/c.c"), OverviewHarness::CSource(5));
        app = std::make_unique<ZApp>(dir.File("MARLINDE.INI"), prompts, [](int) {});
        app->Start();
        app->currentDirectory().Set(dir.File("src"));
        frame = std::make_unique<ZMainFrame>(*app);
        prompts.SetParent(frame.get());
        frame->resize(900, 700);
        overview = ZOverFrame::Open(*frame, *app);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        QApplication::processEvents();
    }
    ~BoxedFrame() {
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
            if (qobject_cast<ZEditFrame*>(w))
                delete w;
    }
};

// A hand-over arriving while a message box of the model is up waits for
// the box; while the editing window then keeps the user on the rejected
// page range it waits on, and it is carried out once the range is committed.
TEST(HandOverDuringOperation, WaitsForAMessageBoxAndARejectedRangeInTheirOrder) {
    BoxedFrame f;
    ZMainFrame& frame = *f.frame;
    frame.OpenPath(f.dir.File("src/a.c"));
    ASSERT_EQ(ActiveEditedFile(frame), f.dir.File("src/a.c"));
    auto* editing = qobject_cast<ZEditFrame*>(frame.mdiArea()->activeSubWindow());
    ZPageRangeBar& bar = *editing->pageRangeBar();
    bar.modeButton()->click();
    bar.editBox()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(bar.editBox(), QStringLiteral("7-9"));

    // What the frame was when a hand-over had arrived during a box.
    struct Seen {
        bool box = false;
        std::size_t waiting = 0;
        std::string directory, displayed;
        bool operator==(const Seen&) const = default;
    };
    auto handOverWhileBoxed = [&](const char* path, bool closeFirst) {
        Seen seen;
        test::WhenModalShows([&, path, closeFirst](QWidget* modal) {
            seen.box = qobject_cast<QMessageBox*>(modal) != nullptr;
            // Closed first, the box has gone but the code that asked has
            // not gone on yet.
            if (closeFirst)
                QTest::keyClick(modal, Qt::Key_Return);
            frame.HandOver(f.dir.File(path));
            if (!closeFirst)
                QTest::keyClick(modal, Qt::Key_Return);
            seen.waiting = frame.waitingRequests();
            seen.directory = f.app->currentDirectory().Path();
            seen.displayed = ActiveEditedFile(frame);
        });
        QTest::keyClick(bar.editBox(), Qt::Key_Return);
        return seen;
    };
    // Pages 7-9, then 8, do not exist.
    Seen seen = handOverWhileBoxed("other/b.c", true);
    EXPECT_EQ(seen, (Seen{true, 1, f.dir.File("src"), f.dir.File("src/a.c")}));
    bar.editBox()->selectAll();
    QTest::keyClicks(bar.editBox(), QStringLiteral("8"));
    seen = handOverWhileBoxed("other/c.c", false);
    EXPECT_EQ(seen, (Seen{true, 2, f.dir.File("src"), f.dir.File("src/a.c")}));

    // The box is gone, the range is still in error: nothing moves.
    RunMainLoop(200);
    EXPECT_TRUE(bar.RangeRejected());
    EXPECT_EQ(frame.waitingRequests(), 2u);
    EXPECT_EQ(f.app->currentDirectory().Path(), f.dir.File("src"));
    EXPECT_EQ(ActiveEditedFile(frame), f.dir.File("src/a.c"));

    bar.editBox()->selectAll();
    QTest::keyClicks(bar.editBox(), QStringLiteral("2-3"));
    QTest::keyClick(bar.editBox(), Qt::Key_Return);
    ASSERT_TRUE(WaitUntilCarriedOut(frame));
    EXPECT_EQ(f.app->currentDirectory().Path(), f.dir.File("other"));
    // In their order: b.c displayed, then c.c.
    std::vector<std::string> displayed;
    for (QMdiSubWindow* w : frame.mdiArea()->subWindowList())
        if (auto* window = qobject_cast<ZEditFrame*>(w))
            displayed.push_back(window->view()->file()->Path());
    EXPECT_EQ(displayed, (std::vector<std::string>{f.dir.File("src/a.c"), f.dir.File("other/b.c"),
                                                   f.dir.File("other/c.c")}));
    ZOverListView& schedule = *f.overview->view()->scheduleList();
    std::vector<std::string> scheduled;
    for (int i = 0; i < schedule.Count(); ++i)
        scheduled.push_back(schedule.lines().Item(i).text.toStdString());
    EXPECT_EQ(scheduled, (std::vector<std::string>{f.dir.File("other"), "b.c", "c.c",
                                                   f.dir.File("src"), "a.c"}));
    EXPECT_EQ(editing->view()->file()->FormatSelection(kManualPagesOnly), "2-3 (2)");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace marlinde
