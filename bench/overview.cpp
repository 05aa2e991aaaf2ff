// Refreshing the overview window on a directory of N files (offscreen): the
// directory search, the filter, the sort, the icons and the column width of
// the file list, and the list filled in one step. The times over 1,000 and
// 10,000 files show that no step grows faster than the number of files.
#include "app/ScriptedPrompts.h"
#include "overview/ZOverView.h"
#include "overview/ZOverview.h"
#include "session/ZApp.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Made once and never destroyed: Qt's own objects go before static ones.
void Application() {
    static int argc = 1;
    static char name[] = "bench_overview";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

void RefreshOverview(benchmark::State& state) {
    Application();
    QTemporaryDir dir;
    const int files = static_cast<int>(state.range(0));
    for (int i = 0; i < files; ++i) {
        char name[32];
        // Names of different lengths and cases, of the standard extensions.
        std::snprintf(name, sizeof name, "%s%05d.%s", i % 3 ? "src" : "Module_", i,
                      i % 2 ? "c" : "txt");
        std::ofstream(dir.filePath(name).toStdString()) << "int x;\n";
    }
    marlinde::ScriptedPrompts prompts;
    marlinde::ZApp app(dir.filePath("MARLINDE.INI").toStdString(), prompts, [](int) {});
    app.Start();
    app.currentDirectory().Set(dir.path().toStdString());
    marlinde::ZOverview overview(app, app.currentDirectory(), app.telltale(), app.pagination());
    marlinde::ZOverView view(app, overview);
    view.resize(800, 500);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.Refresh();
        QApplication::processEvents(); // the list lays itself out and paints
    }
    state.SetComplexityN(files);
    state.counters["files"] = files;
}

} // namespace

BENCHMARK(RefreshOverview)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
