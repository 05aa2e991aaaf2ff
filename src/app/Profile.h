#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marlinde {

// The profile file (MARLINDE.INI) in the classic initialisation-file form:
// "[Section]" lines open sections, "key=value" lines are entries. Section and
// key names match without regard to (ASCII) case; the first of duplicate
// entries wins. Reading never fails: odd lines are skipped, never trusted.
//
// The parsed file is cached and parsed again only when the file on disk has
// changed, because attribute entries are read each time a record is built.
// Reads look at the file's stamp at most once per recheck interval (a burst
// of records costs one stat, not dozens); a write always looks first, so it
// never undoes a change made meanwhile by someone else.
// A write replaces the one entry in place, keeps every other line byte for
// byte, and replaces the file atomically (temporary file, fsync, rename).
class Profile {
public:
    explicit Profile(std::string path);

    // $MARLINDE_INI, else $XDG_CONFIG_HOME/marlinde/MARLINDE.INI, else
    // ~/.config/marlinde/MARLINDE.INI.
    static std::string DefaultPath();

    const std::string& path() const { return path_; }

    // The entry's leading decimal digits as a number (0 when it has none);
    // `defaultValue` when the entry is missing or empty.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

    // The entry's text; `defaultValue` when the entry is missing.
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}) const;

    // Write the entry (the number as decimal text); false when the file could
    // not be written or the section or key cannot be held in the file form.
    // An entry that could not be stored is still read back from memory until
    // the file on disk changes.
    bool WriteInt(std::string_view section, std::string_view key, int value);
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);

    // Writes made while a Batch lives reach the disk together, in one
    // replacement of the file, when the last Batch ends.
    class Batch {
    public:
        explicit Batch(Profile& profile);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Profile& profile_;
    };

    // How long reads trust the cached file before looking at its stamp again.
    void setRecheckInterval(std::chrono::milliseconds interval) { recheck_ = interval; }

    // 0 when the latest write reached the disk (the file, and its directory's
    // entry after the rename), else its errno. Each write stores every entry
    // the run holds, so a write that succeeds also stores what failed before.
    int writeError() const { return writeError_; }
    // Told (with the file's path and the errno) when a write fails: once, not
    // again for the same errno until a write has reached the disk again.
    using WriteFailureHandler = std::function<void(const std::string& path, int error)>;
    void SetWriteFailureHandler(WriteFailureHandler handler) {
        onWriteFailure_ = std::move(handler);
    }

    // Changes whenever what the reads give may have changed (the file was
    // read again, or an entry written): what is built from entries holds
    // while it stays the same.
    std::uint64_t Generation() const {
        Refresh(false);
        return generation_;
    }

    // How many writes were asked for since construction (also those that
    // changed nothing on disk); lets callers show that nothing was written.
    int writeCount() const { return writeCount_; }

private:
    struct Line {
        std::string text;       // the line as in the file, without its terminator
        std::string terminator; // "\n", "\r\n" or empty for a last line without one
    };
    struct Entry {
        std::size_t line;  // index into lines_
        std::string value; // the trimmed text after '='
    };
    struct FileStamp {
        bool exists = false;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
        bool operator==(const FileStamp&) const = default;
    };

    static FileStamp StampOf(const std::string& path);
    void Refresh(bool force = true) const;
    void Parse(const std::string& content) const;
    void Index() const;
    bool Commit(std::vector<Line> lines);
    const Entry* Find(std::string_view section, std::string_view key) const;
    // 0, or the errno of the step that failed.
    int Store(const std::vector<Line>& lines) const;
    // Stores the lines and keeps the failure; false when they were not stored.
    bool StoreAndNote(const std::vector<Line>& lines);

    std::string path_;
    int writeCount_ = 0;
    int batchDepth_ = 0;
    bool batchPending_ = false;
    int writeError_ = 0;
    WriteFailureHandler onWriteFailure_;

    // Cache of the parsed file.
    mutable FileStamp stamp_;
    mutable std::chrono::steady_clock::time_point checked_{};
    std::chrono::milliseconds recheck_{200};
    mutable bool loaded_ = false;
    mutable std::uint64_t generation_ = 0;
    mutable std::vector<Line> lines_;
    // Lower-cased "section\nkey" → the first entry of that key.
    mutable std::unordered_map<std::string, Entry> entries_;
    // Lower-cased section name → index of its first header line.
    mutable std::unordered_map<std::string, std::size_t> sections_;
};

} // namespace marlinde
