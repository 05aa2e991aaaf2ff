// A file's record reads a dozen attribute entries each time it is built, so
// the profile keeps its parsed form and only checks the file's stamp. The
// fresh-profile case parses the file for every record, as reading the file
// on each lookup would.
#include "app/Profile.h"
#include "app/ExtensionAttributes.h"
#include "app/ScriptedPrompts.h"
#include "session/ZApp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string MakeProfile() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "mbench-XXXXXX").string();
        std::string dir = ::mkdtemp(pattern.data()) ? pattern : std::string(".");
        std::string p = dir + "/MARLINDE.INI";
        marlinde::Profile profile(p);
        marlinde::WriteDefaultAttributes(profile);
        marlinde::Profile::Batch batch(profile);
        for (int i = 0; i < 200; ++i) {
            profile.WriteString("Paths", "/home/user/project" + std::to_string(i), "4");
        }
        return p;
    }();
    return path;
}

void BM_RecordFromCachedProfile(benchmark::State& state) {
    marlinde::ScriptedPrompts prompts;
    marlinde::ZApp app(MakeProfile(), prompts, [](int) {});
    app.Start();
    for (auto _ : state) {
        marlinde::ExtensionAttributes r;
        r.InitForFile(app, "notes.txt");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RecordFromCachedProfile);

void BM_RecordFromFreshProfile(benchmark::State& state) {
    marlinde::ScriptedPrompts prompts;
    for (auto _ : state) {
        marlinde::ZApp app(MakeProfile(), prompts, [](int) {});
        app.LoadSettings();
        marlinde::ExtensionAttributes r;
        r.InitForFile(app, "notes.txt");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_RecordFromFreshProfile);

} // namespace

BENCHMARK_MAIN();
