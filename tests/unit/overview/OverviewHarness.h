#pragma once

#include "app/ScriptedPrompts.h"
#include "engine/PaginationContext.h"
#include "history/TelltaleFileLayer.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZFileEntry.h"
#include "history/ZTelltale.h"
#include "overview/OverviewWiring.h"
#include "overview/ScheduleCommands.h"
#include "overview/SourceFileFacts.h"
#include "overview/ZOverview.h"
#include "session/ZApp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace marlinde::test {

// A directory of sources with the program's single instances over it: a
// private profile, the current directory with its telltale, the pagination
// context and the overview model, all as the windows and the command line
// build them.
class OverviewHarness {
public:
    OverviewHarness() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "marlinde-ov-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        app = std::make_unique<ZApp>(root_ + "/MARLINDE.INI", prompts, [](int) {});
        app->Start();
        current = &app->currentDirectory();
        telltale = &app->telltale();
        overview = MakeOverview(*app);
        Dir("src");
        current->Set(Path("src"));
    }
    ~OverviewHarness() {
        overview.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
    void Dir(const std::string& relative) { std::filesystem::create_directories(Path(relative)); }
    // Writes a file; `age` seconds in the past, so that a later edit has
    // another last-write time.
    void Write(const std::string& relative, const std::string& text, int age = 100) {
        std::ofstream(Path(relative), std::ios::binary | std::ios::trunc) << text;
        const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age);
        std::filesystem::last_write_time(Path(relative), when);
    }
    // A C source of `lines` code lines with markers where `markers` says.
    static std::string CSource(int lines,
                               const std::vector<std::pair<int, std::string>>& markers = {}) {
        std::string text;
        for (int i = 1; i <= lines; ++i) {
            for (const auto& [at, marker] : markers)
                if (at == i)
                    text += marker + "\n";
            text += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
        }
        return text;
    }

    ZFileEntry Entry(const std::string& name) {
        std::vector<ZFileEntry> entries;
        ZFileEntry::SearchDirectory(current->Path(), kAttrAll, entries);
        for (const auto& e : entries)
            if (e.Text() == name)
                return e;
        ADD_FAILURE() << "no entry " << name << " in " << current->Path();
        return {};
    }
    // Makes `relative` current and schedules `name` there.
    int Schedule(const std::string& relative, const std::string& name) {
        current->Set(Path(relative));
        return static_cast<int>(overview->ScheduleFile(Entry(name)));
    }
    ZScheduledFile* Scheduled(const std::string& relative, const std::string& name) {
        auto* dir = overview->schedule().FindScheduleDirectory(Path(relative));
        if (!dir)
            return nullptr;
        for (const auto& f : dir->files)
            if (f->entry.Text() == name)
                return f.get();
        return nullptr;
    }
    ScheduleCommandContext Context(bool reportSoft = true) {
        ScheduleCommandContext context = ScheduleContext(*app);
        context.reportSoft = reportSoft;
        return context;
    }
    std::string Bytes(const std::string& relative) const {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(Path(relative));
    }

    ScriptedPrompts prompts;
    std::unique_ptr<ZApp> app;
    ZCurrentDirectory* current = nullptr;
    ZTelltale* telltale = nullptr;
    std::unique_ptr<ZOverview> overview;

private:
    std::string root_;
};

// A printer that records what it was given and fails when told to.
class FakePrinter : public SchedulePrinter {
public:
    PrintOutcome BeginPrintJob(std::uint32_t files, std::uint32_t pages) override {
        ++jobs;
        announcedFiles = files;
        announcedPages = pages;
        return PrintResult::Printed;
    }
    PrintOutcome PrintFile(ZScheduledFile& file) override {
        printed.push_back(file.entry.Text());
        pagesPrinted += ScheduledPagesToPrint(file);
        textMissing = static_cast<int>(printed.size()) == textMissingAt;
        if (static_cast<int>(printed.size()) == failAt)
            return failWith;
        return PrintResult::Printed;
    }
    bool TextMissing() const override { return textMissing; }

    int jobs = 0;
    std::uint32_t announcedFiles = 0, announcedPages = 0, pagesPrinted = 0;
    std::vector<std::string> printed;
    int failAt = 0; // the n-th file fails (1-based); 0 never
    PrintOutcome failWith = PrintResult::Cancelled;
    int textMissingAt = 0; // the n-th file prints without its text (1-based); 0 never
    bool textMissing = false;
};

} // namespace marlinde::test
