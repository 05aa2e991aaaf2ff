// The editing window's repaints on a 60,000-line file: opening it, one Page
// Down and a thumb jump to the middle, each with the paint it causes (the
// offscreen platform paints into its backing store as a screen would).
#include "BenchDirectory.h"
#include "app/ScriptedPrompts.h"
#include "editing/EditCommandIds.h"
#include "editing/ZEditFrame.h"
#include "editing/ZEditView.h"
#include "engine/ZSourceFile.h"
#include "session/ZApp.h"

#include <QAction>
#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace marlinde {
namespace {

// Three timed cases share one paginated file and one ZApp, built at the first call to File() and
// kept for the rest of the run. Each case opens an edit frame on the file, sets it to 900 by 1000,
// drives it and deletes it, so the next case starts without a frame left over. Settle() empties
// the event queue, which puts queued repaints inside the timed part and cleanup outside it.
struct LongFile {
    BenchDirectory dir;
    ScriptedPrompts prompts;
    std::unique_ptr<ZApp> app;
    std::unique_ptr<ZSourceFile> file;

    LongFile() {
        // The temporary stream is closed at the end of this statement, so the profile is on disk
        // before ZApp gets its path.
        std::ofstream(dir.Profile()) << "[Options]\n";
        app = std::make_unique<ZApp>(dir.Profile(), prompts, [](int) {});
        app->Start();
        std::ofstream out(dir.Source() + "/long.c", std::ios::binary);
        for (int i = 1; i <= 60000; ++i) {
            // True for i = 1, 501, up to 59501: 120 heading lines, numbered 0 to 119, come on top
            // of the 60,000.
            if (i % 500 == 1)
                out << "//* Part " << i / 500 << " */\n";
            out << "    total += table[" << i << "]; /* step " << i << " */\n";
        }
        // Flushes the stream's buffer; without it Paginate() could miss the end of the file.
        out.close();
        ExtensionAttributes attributes;
        attributes.setCategory(2);
        attributes.setFormatKind(2);
        attributes.setLineWidth(80);
        attributes.setLinesPerPage(60);
        attributes.setTabSetting(4);
        attributes.setCommentCode("/");
        file = std::make_unique<ZSourceFile>(app->pagination(), dir.Source(), "long.c", attributes);
        file->Paginate();
    }
    ~LongFile() {
        // The source file was built with the app's pagination(), so it goes before the app.
        file.reset();
        app.reset();
    }
};

LongFile& File() {
    static LongFile file;
    return file;
}

void Settle() {
    QCoreApplication::processEvents();
}

void BM_OpenWindow(benchmark::State& state) {
    LongFile& f = File();
    for (auto _ : state) {
        OpenFileDisplay(*f.app, *f.file, 0, nullptr);
        ZEditFrame* frame = EditFrameOf(*f.file);
        frame->resize(900, 1000);
        // repaint() paints at once, where update() would only queue the paint and leave it
        // untimed.
        frame->view()->viewport()->repaint();
        state.PauseTiming();
        delete frame;
        Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

void BM_PageDown(benchmark::State& state) {
    LongFile& f = File();
    OpenFileDisplay(*f.app, *f.file, 0, nullptr);
    ZEditFrame* frame = EditFrameOf(*f.file);
    frame->resize(900, 1000);
    Settle();
    QAction* pageDown = frame->action(command::kNextScreen);
    for (auto _ : state) {
        pageDown->trigger();
        Settle();
        // Rewinds once the screen reaches past the end, so the next Page Down has text to move to.
        // With lastLine() at 1000 and 50 lines per screen, a top line of 951 rewinds and 950 does
        // not.
        if (frame->view()->topLine() + frame->view()->linesPerScreen() >
            frame->view()->lastLine()) {
            state.PauseTiming();
            frame->view()->ScrollTo(0);
            Settle();
            state.ResumeTiming();
        }
    }
    delete frame;
    Settle();
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMillisecond);

void BM_ThumbToMiddle(benchmark::State& state) {
    LongFile& f = File();
    OpenFileDisplay(*f.app, *f.file, 0, nullptr);
    ZEditFrame* frame = EditFrameOf(*f.file);
    frame->resize(900, 1000);
    Settle();
    QScrollBar* bar = frame->view()->scrollBar();
    for (auto _ : state) {
        bar->setSliderPosition(50);
        Settle();
        state.PauseTiming();
        // QScrollBar ignores a position it already has, so without this untimed return later
        // passes would time nothing.
        bar->setSliderPosition(0);
        Settle();
        state.ResumeTiming();
    }
    delete frame;
    Settle();
}
BENCHMARK(BM_ThumbToMiddle)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace marlinde

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed. A value
    // already in the environment wins.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
