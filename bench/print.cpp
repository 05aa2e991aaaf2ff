// Pages per second printing the system's C headers to one PDF through the
// Cairo device, in the default house style, as --print does it: paginated
// once, then each run lays out and draws every page (the text read once per
// page) and writes the PDF with its fonts embedded. The files are those
// $MARLINDE_BENCH_FILES names (one per line), else /usr/include/*.h.
#include "app/ExtensionAttributes.h"
#include "app/ScriptedPrompts.h"

#include "device/CairoPrinterSource.h"
#include "engine/PaginationContext.h"
#include "engine/ZSourceFile.h"
#include "print/HouseFonts.h"
#include "print/SourceFilePrintSource.h"
#include "print/ZPrintJob.h"
#include "session/ZApp.h"

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each file is paginated once and wrapped in a print source before timing starts; each timed pass
// then opens a print job and sends every source through it to the PDF. The page total is added up
// during that setup, because BeginPrintJob() takes the file and page counts in advance. The
// profile and the PDF share a scratch directory named after the process id.
std::vector<std::filesystem::path> BenchFiles() {
    std::vector<std::filesystem::path> files;
    // A named list is taken as it stands, in its own order and with no check of the extension. If
    // it cannot be read the result is empty, which PrintToPdf reports as "no file to print".
    if (const char* list = std::getenv("MARLINDE_BENCH_FILES")) {
        std::ifstream in(list);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                files.emplace_back(line);
        return files;
    }
    std::error_code ec;
    // Looks at the top directory only, not below it; if it cannot be opened there are no entries.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/include", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".h")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void PrintToPdf(benchmark::State& state) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("marlinde-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    marlinde::ScriptedPrompts prompts;
    marlinde::ZApp app((dir / "MARLINDE.INI").string(), prompts, [](int) {});
    app.Start();
    marlinde::PaginationContext context;
    std::vector<std::unique_ptr<marlinde::ZSourceFile>> files;
    std::vector<std::unique_ptr<marlinde::SourceFilePrintSource>> sources;
    unsigned pages = 0;
    for (const auto& file : BenchFiles()) {
        marlinde::ExtensionAttributes attributes;
        attributes.InitForFile(app, file.filename().string());
        auto paginated = std::make_unique<marlinde::ZSourceFile>(
            context, file.parent_path().string(), file.filename().string(), attributes);
        paginated->Paginate();
        if (!paginated->PaginationStatus().Paginated())
            continue;
        auto source = std::make_unique<marlinde::SourceFilePrintSource>(*paginated);
        pages += static_cast<unsigned>(source->PagesToPrint().size());
        files.push_back(std::move(paginated));
        sources.push_back(std::move(source));
    }
    if (sources.empty()) {
        state.SkipWithError("no file to print");
        return;
    }
    marlinde::CairoPrinterSource printer;
    printer.SetPdfOutput((dir / "bench.pdf").string());
    marlinde::PrintSetup setup;
    setup.printer = &printer;
    setup.fonts = marlinde::DefaultPrintingFonts();
    // The thread that lays the pages out (this one) is the bound while the
    // writers keep up: its own CPU time is counted apart.
    const double layoutStart = ThreadSeconds();
    for (auto _ : state) {
        auto job = marlinde::BeginPrintJob(setup, static_cast<unsigned>(sources.size()), pages);
        for (auto& source : sources) {
            if (!marlinde::PrintFile(job, *source).Printed()) {
                state.SkipWithError("printing failed");
                return;
            }
        }
    }
    state.counters["layout_thread_ms"] = benchmark::Counter((ThreadSeconds() - layoutStart) * 1000,
                                                            benchmark::Counter::kAvgIterations);
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(dir / "bench.pdf", ec);
    state.counters["megabytes"] = ec ? 0.0 : static_cast<double>(bytes) / 1e6;
    state.counters["files"] = static_cast<double>(sources.size());
    state.counters["pages"] = pages;
    state.counters["pages_per_second"] = benchmark::Counter(
        static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove_all(dir);
}
// The CPU time is that of the whole process: the layout and every writer.
BENCHMARK(PrintToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
