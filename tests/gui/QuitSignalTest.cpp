#include "EditViewHarness.h"
#include "OverviewGuiHarness.h"

#include "overview/ZOverFrame.h"
#include "platform/QtQuitSignals.h"
#include "print/RecordingPrintDevice.h"
#include "shell/QtPrompts.h"
#include "shell/ZMainFrame.h"

#include <QAbstractButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace marlinde {
namespace {

using test::OverviewHarness;

// A quit signal raised while the schedule prints, as a desktop session's end
// sends it: the print stops as its Cancel stops it, nothing is recorded, and
// the windows then close and the program's loop ends, as a close ends it.
TEST(QuitSignal, DuringAPrintCancelsItThenTheWindowsClose) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        OverviewHarness model;
        test::EnsureApplication();
        model.Write("src/a.c", OverviewHarness::CSource(30, {{11, "//*/"}, {21, "//*/"}}));
        ZMainFrame frame(*model.app);
        ZOverFrame* window = ZOverFrame::Open(frame, *model.app);
        ZOverView& view = *window->view();
        frame.show();
        QApplication::processEvents();

        RecordingPrinterSource printer;
        int pagesAfterSignal = 0;
        bool raised = false;
        printer.make = [&] {
            auto d = std::make_unique<RecordingPrintDevice>(1200, 1600, 600);
            d->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 2}; };
            d->afterEndPage = [&](int page) {
                if (raised)
                    ++pagesAfterSignal;
                if (page == 1) {
                    raised = true;
                    ::raise(signal);
                }
            };
            return d;
        };
        view.SetPrinterSource(&printer);
        view.findChild<QAbstractButton*>(QStringLiteral("ctl35005"))->click(); // all files
        view.findChild<QAbstractButton*>(QStringLiteral("ctl35003"))->click(); // schedule
        ASSERT_EQ(view.scheduleList()->Count(), 2);

        QtQuitSignals quitSignals;
        bool printReturned = false;
        QTimer::singleShot(0, &frame, [&] {
            frame.UpdateCommands();
            frame.Action(57607)->trigger();
            printReturned = true;
        });
        // A quit that never comes ends the loop with another code.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
        EXPECT_EQ(QApplication::exec(), 0);

        EXPECT_TRUE(printReturned);
        ASSERT_EQ(printer.made.size(), 1u);
        EXPECT_EQ(printer.made[0]->events.back(), "AbortDocument");
        EXPECT_LE(pagesAfterSignal, 1); // the page spooling when it came
        EXPECT_FALSE(model.Exists("src/marlinde.tta"));
        EXPECT_FALSE(frame.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A quit signal while a question of the model waits closes the box as its
// close button does (the answer the code below it takes as "do nothing"),
// and the program's loop then ends.
TEST(QuitSignal, DuringAMessageBoxAnswersItsCloseThenTheLoopEnds) {
    test::EnsureApplication();
    const struct {
        PromptButtons buttons;
        PromptAnswer answer;
    } cases[] = {
        {PromptButtons::OkCancel, PromptAnswer::Cancel},
        {PromptButtons::YesNo, PromptAnswer::No},
        {PromptButtons::RetryCancel, PromptAnswer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        QWidget frame;
        frame.show();
        QtPrompts prompts(&frame);
        QtQuitSignals quitSignals;
        PromptAnswer answer = PromptAnswer::Ok;
        bool answered = false;
        test::WhenModalShows([](QWidget*) { ::raise(SIGTERM); });
        QTimer::singleShot(0, &frame, [&] {
            answer = prompts.Ask(MessageId::NothingToPrint, c.buttons, PromptIcon::Question);
            answered = true;
        });
        QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(answered);
        EXPECT_EQ(answer, c.answer);
        EXPECT_FALSE(frame.isVisible());
    }
}

// The editing window's page breaks not yet in the source are written into it
// when a quit signal ends the program, as leaving the window writes them.
TEST(QuitSignal, WritesTheEditingWindowsPageBreaksAsACloseDoes) {
    test::EditHarness h;
    const std::string original = h.Source();
    h.Click(h.LineWith("static int beta"));
    h.Key(Qt::Key_Insert);
    h.TypeTitle(QStringLiteral("Beta"));
    h.Key(Qt::Key_Return);
    ASSERT_EQ(h.Source(), original);
    QtQuitSignals quitSignals;
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
    const std::size_t at = original.find("static int beta");
    EXPECT_EQ(h.Source(), original.substr(0, at) + "//* Beta */\r\n" + original.substr(at));
    EXPECT_TRUE(h.Messages().empty());
}

} // namespace
} // namespace marlinde
