// Page layout runs after every pagination and every page-break edit, and the
// display seeks a line for every line it paints. Layout is one pass over the
// line records; a seek steps at most one page forward from the start of the
// line's page, so random seeks cost about the same as sequential ones.
#include "app/ExtensionAttributes.h"
#include "app/ScriptedPrompts.h"
#include "engine/PaginationContext.h"
#include "engine/ZSourceFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

// A C file of 60,000 lines with a topic every 500 lines and blank runs.
const std::string& SourceDirectory() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mbench-XXXXXX").string();
        std::string d = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
        std::ofstream out(d + "/big.c", std::ios::binary);
        for (int i = 0; i < 60000; ++i) {
            if (i % 500 == 0)
                out << "//* Topic " << i / 500 << " */\n";
            else if (i % 37 == 0)
                out << "\n\n";
            else
                out << "    int value" << i << " = compute(" << i << ", other);  // note\n";
        }
        return d;
    }();
    return dir;
}

struct Bench {
    marlinde::ScriptedPrompts prompts;
    marlinde::PaginationContext context;
    std::unique_ptr<marlinde::ZSourceFile> file;

    Bench() {
        context.prompts = &prompts;
        marlinde::ExtensionAttributes a;
        a.setCategory(2);
        a.setFormatKind(2);
        a.setLineWidth(80);
        a.setLinesPerPage(60);
        a.setTabSetting(8);
        a.setCommentStyle(1);
        a.setHighlightFunctions(true);
        a.setCommentCode("/");
        a.setDisplayName("C program");
        file = std::make_unique<marlinde::ZSourceFile>(context, SourceDirectory(), "big.c", a);
        file->Paginate();
    }
};

void BM_BuildPages(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        b.file->BuildPages();
        benchmark::DoNotOptimize(b.file->TotalDisplayLines());
    }
    state.SetItemsProcessed(state.iterations() * b.file->RecordCount());
}
BENCHMARK(BM_BuildPages)->Unit(benchmark::kMillisecond);

// One display line read in full, as painting does.
void ShowLine(marlinde::ZSourceFile& file, uint32_t n, std::string& segment) {
    file.SeekDisplayLine(n);
    for (file.NextDisplaySegment(segment); !segment.empty(); file.NextDisplaySegment(segment)) {
    }
}

void BM_SeekSequential(benchmark::State& state) {
    Bench b;
    std::string segment;
    const uint32_t total = b.file->TotalDisplayLines();
    uint32_t n = 0;
    for (auto _ : state) {
        ShowLine(*b.file, n, segment);
        n = n + 1 < total ? n + 1 : 0;
    }
}
BENCHMARK(BM_SeekSequential);

void BM_SeekRandom(benchmark::State& state) {
    Bench b;
    std::string segment;
    std::mt19937 random(5);
    std::uniform_int_distribution<uint32_t> line(0, b.file->TotalDisplayLines() - 1);
    for (auto _ : state)
        ShowLine(*b.file, line(random), segment);
}
BENCHMARK(BM_SeekRandom);

} // namespace

BENCHMARK_MAIN();
