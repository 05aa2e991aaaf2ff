/*
 * Gives tests real files in throwaway directories and an application object whose questions and
 * exit are captured instead of shown or carried out. Building a History on a directory loads the
 * telltale file found there; Print then leaves a record pending, which the telltale's Write puts
 * on disk. Questions met on the way land in prompts and an exit request lands in terminated, so a
 * test can check both after the call.
 */
#pragma once

#include "app/ExtensionAttributes.h"
#include "app/UserPrompts.h"
#include "history/PageEntryList.h"
#include "history/TelltaleFileLayer.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZFileEntry.h"
#include "history/ZTelltale.h"
#include "session/ZApp.h"

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace marlinde::testing {

// A fresh directory under the system's temporary directory, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string of its
        // own.
        std::string pattern = (std::filesystem::temp_directory_path() / "tellXXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        // Taking the error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    // A file that can't be opened reads as empty, so a test that must tell missing from empty
    // checks existence separately.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

inline void Touch(const std::string& path) {
    WriteBytes(path, {'x', '\n'});
}

// Answers from a script (then a default), remembering what was asked.
class FakePrompts : public UserPrompts {
public:
    PromptAnswer Ask(MessageId message, PromptButtons, PromptIcon, std::string_view a1,
                     std::string_view) override {
        const int id = Id(message);
        // asked and args grow together: args[i] is the first argument of question asked[i], and
        // the second argument is dropped.
        asked.push_back(id);
        args.emplace_back(a1);
        // Runs before the answer is picked, so the callback can change the situation, such as
        // releasing a lock, or queue the answer to this very question.
        if (onAsk)
            onAsk(id);
        if (!answers.empty()) {
            PromptAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return fallback;
    }
    bool AskCategory(CategoryRequest&) override { return false; }

    std::deque<PromptAnswer> answers;
    PromptAnswer fallback = PromptAnswer::Cancel;
    std::vector<int> asked;
    std::vector<std::string> args;
    std::function<void(int)> onAsk;
};

// Pages 1..n as packed page numbers, signature = page * 100 + `salt`.
inline std::vector<PageEntry> Pages(std::initializer_list<int> majors, uint32_t salt = 0) {
    std::vector<PageEntry> out;
    // The page number sits above the low 16 bits: Pages({2}, 5) gives page 131072 and signature
    // 205.
    for (int m : majors)
        out.push_back(PageEntry{m << 16, static_cast<uint32_t>(m * 100) + salt});
    return out;
}

inline std::unique_ptr<ZPageEntryIterator> List(std::vector<PageEntry> entries) {
    return std::make_unique<PageEntryList>(std::move(entries));
}

inline std::vector<PageEntry> Drain(ZPageEntryIterator& it) {
    std::vector<PageEntry> out;
    for (const PageEntry* e = it.Next(nullptr); e; e = it.Next(e))
        out.push_back(*e);
    return out;
}

// An application object over a temporary profile, its current directory
// made `path`: the usual unit of these tests.
struct History {
    // The layer is not owned and must outlive this object.
    explicit History(const std::string& path, TelltaleFileLayer* layer = nullptr)
        : app(profileDir / "MARLINDE.INI", prompts, [this](int status) { terminated = status; }),
          directory(app.currentDirectory()), telltale(app.telltale()) {
        if (layer)
            directory.SetFileLayer(*layer);
        // Layer and patience have to be in place before Set, which already reads the telltale file
        // and can meet a held lock.
        telltale.SetLockPatience(0);
        directory.Set(path);
    }

    // The entry of a file of the directory, as a listing gives it.
    ZFileEntry Entry(const std::string& name) const {
        struct stat st;
        // A file that can't be examined still gets an entry, with time 0.
        const bool found = ::stat(directory.Join(name).c_str(), &st) == 0;
        return ZFileEntry::FromName(name, true, found ? static_cast<uint32_t>(st.st_mtime) : 0);
    }

    // Gives how many of the printed pages the record holds.
    std::size_t Print(const std::string& name, std::vector<PageEntry> all,
                      std::vector<PageEntry> printed) {
        ExtensionAttributes attributes;
        attributes.setCategory(FileCategory::CppC);
        attributes.setLineWidth(80);
        return telltale.Record(Entry(name), attributes, List(std::move(all)),
                               List(std::move(printed)));
    }

    // Declaration order matters: app is built from profileDir and prompts, and the two references
    // below are taken from app.
    TempDir profileDir;
    FakePrompts prompts;
    ZApp app;
    ZCurrentDirectory& directory;
    ZTelltale& telltale;
    int terminated = 0;
};

} // namespace marlinde::testing
