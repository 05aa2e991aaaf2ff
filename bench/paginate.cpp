// Scanning speed over real C sources: every header of the system's standard C
// include directory below 64,000 lines, listed when the benchmark starts.
// `--list` prints those files (for the comparison script) and exits.

#include "app/ExtensionAttributes.h"
#include "engine/PaginationContext.h"
#include "engine/SourceIO.h"
#include "engine/ZSourceFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Two cases run over the same list of headers: one paginates each file, the other only reads it in
// chunks, so the gap between them is the cost beyond reading. Headers() builds the list at its
// first call and keeps it, so both cases and --list see the same files in the same order. The size
// noted while listing is what both cases add up for their throughput.
struct Header {
    std::string directory;
    std::string name;
    std::int64_t size;
};

std::vector<Header> ListHeaders() {
    std::vector<Header> headers;
    std::error_code error;
    // With the error_code forms a failed step ends the walk and keeps the headers found so far,
    // instead of throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(
             "/usr/include", std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // An error from this test only skips the entry, since increment() sets the error code
        // afresh before the loop condition looks at it.
        if (!it->is_regular_file(error) || it->path().extension() != ".h") {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Newlines are counted, so 63,999 pass and 64,000 do not; a last line without a newline is
        // not counted.
        if (std::count(text.begin(), text.end(), '\n') >= 64000) {
            continue;
        }
        headers.push_back({it->path().parent_path().string(), it->path().filename().string(),
                           static_cast<std::int64_t>(text.size())});
    }
    // The order of a directory walk is unspecified, so the list is sorted to be repeatable. Joined
    // paths are compared: /usr/include/a/b.h comes before /usr/include/z.h, which comparing the
    // directories first would reverse.
    std::sort(headers.begin(), headers.end(), [](const Header& a, const Header& b) {
        return a.directory + "/" + a.name < b.directory + "/" + b.name;
    });
    return headers;
}

const std::vector<Header>& Headers() {
    static const std::vector<Header> headers = ListHeaders();
    return headers;
}

void BM_PaginateSystemHeaders(benchmark::State& state) {
    using namespace marlinde;
    ExtensionAttributes a;
    a.setCategory(2);
    a.setFormatKind(2);
    a.setLineWidth(80);
    a.setLinesPerPage(63);
    a.setTabSetting(8);
    a.setCommentStyle(1);
    a.setHighlightFunctions(true);
    a.setCommentCode("/");
    a.setDisplayName("C header");
    PaginationContext context;
    std::int64_t bytes = 0;
    std::int64_t lines = 0;
    for (auto _ : state) {
        for (const Header& h : Headers()) {
            // A new object for each file and pass, so no pagination is carried over; building and
            // destroying it are timed too.
            ZSourceFile file(context, h.directory, h.name, a);
            file.Paginate();
            lines += file.RecordCount();
            bytes += h.size;
        }
    }
    state.SetBytesProcessed(bytes);
    state.counters["files"] = static_cast<double>(Headers().size());
    // kIsRate divides the total by the elapsed time, giving lines per second, while "files" stays
    // a plain count.
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaginateSystemHeaders)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The floor under the scan: the same files read through the one reader in
// its chunks, nothing scanned.
void BM_ReadSystemHeaders(benchmark::State& state) {
    using namespace marlinde;
    SourceIO io;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const Header& h : Headers()) {
            // A file that does not open is skipped before its size is added, so it does not raise
            // the throughput.
            if (io.OpenInput(h.directory + "/" + h.name) != 0)
                continue;
            char* buffer = io.ReadBuffer();
            for (std::int64_t at = 0; at < io.InputSize(); at += SourceIO::kChunkSize) {
                const int got = io.Read(buffer, SourceIO::kChunkSize, at);
                if (got <= 0)
                    break;
                // Uses the last byte read, so that the compiler keeps the read. A final chunk of
                // 50 bytes gives buffer[49]; the check above keeps the index from going below
                // zero.
                benchmark::DoNotOptimize(buffer[got - 1]);
            }
            io.ReleaseBuffer();
            io.CloseInput();
            bytes += h.size;
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadSystemHeaders)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    // Handled before Initialize(), which does not know --list; it would end as an unrecognized
    // argument below.
    if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
        for (const Header& h : Headers()) {
            std::cout << h.directory << "/" << h.name << "\n";
        }
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
