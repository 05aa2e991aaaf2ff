// Every text line of every scheduled file is hashed and mixed into a page
// signature, so both sit on the pagination's inner loop.
#include "engine/LineHash.h"
#include "engine/PageSignature.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> SampleLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i)
        lines.push_back("    result = compute(value_" + std::to_string(i) + ", factor);   \r\n");
    return lines;
}

void BM_HashAndMixPage(benchmark::State& state) {
    const std::vector<std::string> lines = SampleLines();
    marlinde::LineHashIndex index;
    marlinde::SignatureAccumulator acc;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::uint32_t position = 0;
        for (const std::string& line : lines) {
            marlinde::MixIntoSignature(acc, marlinde::HashLine(index, line, false, false),
                                       position++ % 63);
            bytes += line.size();
        }
        benchmark::DoNotOptimize(marlinde::FinalSignature(acc));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_HashAndMixPage);

} // namespace

BENCHMARK_MAIN();
