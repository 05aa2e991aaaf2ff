// Pages per second printing a large source to PDF through the Qt device, in
// the default house style: every line read again from disk and rescanned. The file is
// $MARLINDE_BENCH_FILE, else a large system header.
#include "app/ExtensionAttributes.h"
#include "app/ScriptedPrompts.h"
#include "engine/PaginationContext.h"
#include "engine/ZSourceFile.h"
#include "platform/QtPrinterSource.h"
#include "print/HouseFonts.h"
#include "print/SourceFilePrintSource.h"
#include "print/ZPrintJob.h"
#include "session/ZApp.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string BenchFile() {
    if (const char* file = std::getenv("MARLINDE_BENCH_FILE"))
        return file;
    for (const char* candidate : {"/usr/include/c++/12/bits/stl_algo.h", "/usr/include/stdlib.h"})
        if (std::filesystem::exists(candidate))
            return candidate;
    return {};
}

void PrintToPdf(benchmark::State& state) {
    const std::filesystem::path file = BenchFile();
    QTemporaryDir dir;
    // Paginated as the program does it, with the default house style.
    marlinde::ScriptedPrompts prompts;
    marlinde::ZApp app(dir.filePath("MARLINDE.INI").toStdString(), prompts, [](int) {});
    app.Start();
    marlinde::ExtensionAttributes attributes;
    attributes.InitForFile(app, file.filename().string());
    marlinde::PaginationContext context;
    marlinde::ZSourceFile paginated(context, file.parent_path().string(), file.filename().string(),
                                    attributes);
    paginated.Paginate();
    if (file.empty() || paginated.PaginationStatus() != 0) {
        state.SkipWithError("no file to print");
        return;
    }
    marlinde::SourceFilePrintSource source(paginated);
    const QString pdf = dir.filePath("bench.pdf");
    marlinde::QtPrinterSource printer;
    printer.SetPdfOutput(pdf);
    marlinde::PrintSetup setup;
    setup.printer = &printer;
    setup.fonts = marlinde::DefaultPrintingFonts();
    const auto pages = static_cast<unsigned>(source.PagesToPrint().size());
    for (auto _ : state) {
        auto job = marlinde::BeginPrintJob(setup, 1, pages);
        if (marlinde::PrintFile(job, source) != 0) {
            state.SkipWithError("printing failed");
            return;
        }
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_second"] = benchmark::Counter(
        static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PrintToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
        std::getenv("WAYLAND_DISPLAY") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
