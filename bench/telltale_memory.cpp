// Memory of one telltale update on a huge telltale file: a directory of
// 8,000 files whose records hold 4,000 pages each (about 250 MB), one file
// printed again. In a child process (its peak reset after the fork): the
// directory made current, loaded again as a print does before it records,
// one record made and the file written. Counters: the child's peak memory
// growth over the file's size, and how often the file was read.

#include "app/ExtensionAttributes.h"
#include "app/ScriptedPrompts.h"
#include "history/PageEntryList.h"
#include "history/TelltaleFileLayer.h"
#include "history/TelltaleImage.h"
#include "history/ZFileEntry.h"
#include "history/ZTelltale.h"
#include "session/ZApp.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace marlinde;

// The parent writes the directory and its telltale file, then forks for each pass. The child loads
// the directory twice, records one file, writes the telltale and sends three numbers back through
// a pipe: memory growth, reads and the write's result. The parent turns these into counters and
// removes the directory. The work runs in a child because building the file fills the parent's own
// heap, which would hide the update's peak.
constexpr int kFiles = 8000;
constexpr int kPages = 4000;

// The page number, from 1, sits above the low 16 bits: seed 1 and page 3 give 196608 and 7922. Two
// seeds below kFiles never give the same second value for the same page. A count above 32,767
// would overflow the shifted int.
std::vector<PageEntry> Pages(int count, uint32_t seed) {
    std::vector<PageEntry> pages;
    for (int i = 1; i <= count; ++i)
        pages.push_back(PageEntry{i << 16, seed * 7919u + static_cast<uint32_t>(i)});
    return pages;
}

// Zero padding makes name order the same as number order, so the records are built sorted by name.
// "f00017.c" takes 9 of the 16 bytes with its terminator.
std::string Name(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%05d.c", i);
    return name;
}

// The directory and its telltale file, written record by record.
std::size_t MakeDirectory(const std::string& dir) {
    std::filesystem::create_directories(dir);
    ExtensionAttributes attributes;
    attributes.setLineWidth(80);
    std::vector<std::vector<uint8_t>> records;
    for (int i = 0; i < kFiles; ++i) {
        const std::string path = dir + "/" + Name(i);
        std::ofstream(path) << "int x;\n";
        struct stat st {};
        ::stat(path.c_str(), &st);
        // The entry carries the modification time just read from disk; the child builds its entry
        // for file 17 the same way.
        const ZFileEntry entry =
            ZFileEntry::FromName(Name(i), true, static_cast<uint32_t>(st.st_mtime));
        PageEntryList all(Pages(kPages, static_cast<uint32_t>(i)));
        PageEntryList printed(Pages(kPages, static_cast<uint32_t>(i)));
        records.push_back(
            ZTelltale::MakeRecord(entry, attributes.Encode().data(), &all, &printed, nullptr));
    }
    // The views only point into the records, so the records must stay unchanged until
    // StreamBlocks() returns.
    std::vector<TelltaleRecordView> views;
    for (const auto& r : records)
        views.push_back(TelltaleRecordView{r.data(), r.size()});
    std::FILE* out = std::fopen((dir + "/marlinde.tta").c_str(), "wb");
    std::size_t size = 0;
    TelltaleImage::StreamBlocks(1, views, [&](const std::vector<uint8_t>& block) {
        // Adds up the bytes fwrite accepted; the sum is the size that memory growth is later
        // divided by.
        size += std::fwrite(block.data(), 1, block.size(), out);
        return 0;
    });
    std::fclose(out);
    return size;
}

// The field is passed with its colon, so it cannot match a longer name. atol skips the blanks
// after it and stops at the unit. The result is -1 if the file or the field is not there.
long StatusKb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    const std::size_t n = std::strlen(field);
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0)
            kb = std::atol(line + n);
    if (f)
        std::fclose(f);
    return kb;
}

class CountingLayer : public TelltaleFileLayer {
public:
    int reads = 0;
    int ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit) override {
        // Counted before the read is passed on, so a failed read counts too.
        ++reads;
        return TelltaleFileLayer::ReadFile(path, bytes, limit);
    }
};

void BM_HugeTelltaleUpdate(benchmark::State& state) {
    const std::string root = (std::filesystem::temp_directory_path() /
                              ("marlinde-bench-tta-" + std::to_string(::getpid())))
                                 .string();
    const std::string dir = root + "/src";
    const std::size_t size = MakeDirectory(dir);
    double growth = 0;
    int reads = 0;
    for (auto _ : state) {
        int pipe[2];
        if (::pipe(pipe) != 0)
            break;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            // The peak from here on: what the parent held is not counted.
            if (std::FILE* c = std::fopen("/proc/self/clear_refs", "w")) {
                // On Linux, writing 5 here resets the peak, VmHWM, to the present resident size,
                // so the peak read later and the start value below have the same base.
                std::fputs("5", c);
                std::fclose(c);
            }
            const long start = StatusKb("VmRSS:");
            ScriptedPrompts prompts;
            CountingLayer layer;
            ZApp app(root + "/MARLINDE.INI", prompts, [](int) {});
            app.currentDirectory().RememberInProfile(false);
            // Set before the first Set(), so that the loads go through the counting layer.
            app.currentDirectory().SetFileLayer(layer);
            app.currentDirectory().Set(dir);
            app.currentDirectory().Set(dir); // the load again before recording
            ExtensionAttributes attributes;
            attributes.setLineWidth(80);
            struct stat st {};
            ::stat((dir + "/" + Name(17)).c_str(), &st);
            const ZFileEntry entry =
                ZFileEntry::FromName(Name(17), true, static_cast<uint32_t>(st.st_mtime));
            // File 17 was stored with seed 17; seed 1 gives it different page values, with 4,000
            // pages in the first list and 10 in the second.
            app.telltale().Record(entry, attributes,
                                  std::make_unique<PageEntryList>(Pages(kPages, 1)),
                                  std::make_unique<PageEntryList>(Pages(10, 1)));
            const int written = app.telltale().Write();
            const long peak = StatusKb("VmHWM:");
            const long result[3] = {peak - start, layer.reads, written};
            if (::write(pipe[1], result, sizeof result) != sizeof result)
                std::_Exit(1);
            // _Exit runs no destructors or exit handlers and flushes no stdio buffers, so the
            // child neither goes on with the benchmark loop nor repeats output the parent had
            // buffered.
            std::_Exit(0);
        }
        ::close(pipe[1]);
        long result[3] = {0, 0, -1};
        // The parent has closed its write end, so if the child dies early this read returns 0
        // instead of blocking, and the -1 set above also marks the write as failed.
        if (::read(pipe[0], result, sizeof result) != sizeof result)
            state.SkipWithError("the child gave no result");
        ::close(pipe[0]);
        ::waitpid(child, nullptr, 0);
        if (result[2] != 0)
            state.SkipWithError("the telltale write failed");
        // The growth is in units of 1024 bytes: 250,000 of them over a file of 250,000,000 bytes
        // give 1.024.
        growth = static_cast<double>(result[0]) * 1024.0 / static_cast<double>(size);
        reads = static_cast<int>(result[1]);
    }
    state.counters["telltale_mb"] = static_cast<double>(size) / 1e6;
    state.counters["peak_over_size"] = growth;
    state.counters["reads"] = reads;
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_HugeTelltaleUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
