// Scheduling many small files of one directory, as --status does: the file
// list, ScheduleFile for each file and its status line, then the schedule
// emptied. The time per file should not grow with the number of files.

#include "BenchDirectory.h"

#include "app/ScriptedPrompts.h"
#include "overview/SourceFileFacts.h"
#include "overview/ZOverview.h"
#include "session/ZApp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// A directory of `count` one-line C files, made once per run and size.
class SmallFiles : public BenchDirectory {
public:
    explicit SmallFiles(int count) {
        for (int i = 0; i < count; ++i)
            std::ofstream(Source() + "/file" + std::to_string(i) + ".c")
                << "int v" << i << " = " << i << ";\n";
    }
};

SmallFiles& FilesOf(int count) {
    static std::map<int, std::unique_ptr<SmallFiles>> made;
    auto& files = made[count];
    if (!files)
        files = std::make_unique<SmallFiles>(count);
    return *files;
}

void BM_ScheduleDirectory(benchmark::State& state) {
    using namespace marlinde;
    const int count = static_cast<int>(state.range(0));
    SmallFiles& files = FilesOf(count);
    ScriptedPrompts prompts;
    ZApp app(files.Profile(), prompts, [](int) {});
    app.Start();
    app.currentDirectory().RememberInProfile(false);
    app.currentDirectory().Set(files.Source());
    std::size_t shown = 0;
    for (auto _ : state) {
        ZOverview overview(app, app.currentDirectory(), app.telltale(), app.pagination());
        overview.FillFileList();
        for (const ZFileEntry& entry : overview.fileList()) {
            ZScheduledFile* file = nullptr;
            if (overview.ScheduleFile(entry, &file) == ScheduleResult::Scheduled && file)
                shown += ScheduledSelectionText(*file).size();
        }
        overview.schedule().Clear();
    }
    benchmark::DoNotOptimize(shown);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ScheduleDirectory)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
