// Heap held per line by the schedule, by the allocator's own count
// (mallinfo2: bytes in use, its own overhead included): a directory of 4,000
// small C files (1.4 M lines), one of 2,000 files of mixed lengths (20 to
// 1,000 lines) and one file of 50,000 lines, scheduled as --status schedules
// them. Counters: bytes_per_line and the line count.

#include "BenchDirectory.h"

#include "app/ScriptedPrompts.h"
#include "engine/ZSourceFile.h"
#include "overview/SourceFileFacts.h"
#include "overview/ZOverview.h"
#include "session/ZApp.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// `files` C files of `lines` lines each (with `mixed`, of 20 to 1,000 lines
// spread evenly in a fixed order), with a comment line now and then.
class SourceDirectory : public BenchDirectory {
public:
    SourceDirectory(int files, int lines, bool mixed = false) {
        for (int f = 0; f < files; ++f) {
            std::ofstream out(Source() + "/unit" + std::to_string(f) + ".c");
            const int count = mixed ? 20 + (f * 617) % 981 : lines;
            for (int i = 0; i < count; ++i) {
                if (i % 10 == 0)
                    out << "/* part " << i << " of the unit */\n";
                else
                    out << "    total += value" << i << " * " << f << ";\n";
            }
        }
    }
};

void MeasureSchedule(benchmark::State& state, int files, int lines, bool mixed = false) {
    using namespace marlinde;
    SourceDirectory directory(files, lines, mixed);
    for (auto _ : state) {
        ScriptedPrompts prompts;
        ZApp app(directory.Profile(), prompts, [](int) {});
        app.Start();
        app.currentDirectory().RememberInProfile(false);
        app.currentDirectory().Set(directory.Source());
        ZOverview overview(app, app.currentDirectory(), app.telltale(), app.pagination());
        overview.FillFileList();
        const std::size_t before = HeapInUse();
        long long total = 0;
        for (const ZFileEntry& entry : overview.fileList()) {
            ZScheduledFile* file = nullptr;
            if (overview.ScheduleFile(entry, &file) == ScheduleResult::Scheduled && file)
                total += file->source->RecordCount();
        }
        const std::size_t after = HeapInUse();
        state.counters["lines"] = static_cast<double>(total);
        state.counters["bytes_per_line"] =
            total > 0 ? static_cast<double>(after - before) / static_cast<double>(total) : 0;
    }
}

void BM_SmallFiles(benchmark::State& state) {
    MeasureSchedule(state, 4000, 350);
}
BENCHMARK(BM_SmallFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MixedFiles(benchmark::State& state) {
    MeasureSchedule(state, 2000, 0, true);
}
BENCHMARK(BM_MixedFiles)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LargeFile(benchmark::State& state) {
    MeasureSchedule(state, 1, 50000);
}
BENCHMARK(BM_LargeFile)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
