#include "app/Profile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace marlinde {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

std::string EntryKey(std::string_view section, std::string_view key) {
    std::string k = Lower(section);
    k += '\n';
    k += Lower(key);
    return k;
}

// A section header: '[' then the name up to the first ']'.
bool SectionName(std::string_view trimmed, std::string_view& name) {
    if (trimmed.empty() || trimmed.front() != '[') {
        return false;
    }
    std::size_t close = trimmed.find(']');
    if (close == std::string_view::npos) {
        return false;
    }
    name = Trim(trimmed.substr(1, close - 1));
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& content) {
    content.clear();
    // Non-blocking, and only a regular file is read: a pipe or device under
    // that name must not hold the program up.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC; // a write that takes nothing: no room
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

Profile::Profile(std::string path) : path_(std::move(path)) {}

std::string Profile::DefaultPath() {
    if (const char* ini = std::getenv("MARLINDE_INI"); ini && *ini) {
        return ini;
    }
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : "") + "/.config";
    }
    return base + "/marlinde/MARLINDE.INI";
}

Profile::FileStamp Profile::StampOf(const std::string& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return s;
    }
    s.exists = true;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    s.ctimeSec = st.st_ctim.tv_sec;
    s.ctimeNsec = st.st_ctim.tv_nsec;
    return s;
}

void Profile::Refresh(bool force) const {
    if (loaded_ && batchDepth_ > 0) {
        return; // the batch's own changes are not on disk yet
    }
    const auto time = std::chrono::steady_clock::now();
    if (loaded_ && !force && time - checked_ < recheck_) {
        return;
    }
    checked_ = time;
    FileStamp now = StampOf(path_);
    if (loaded_ && now == stamp_) {
        return;
    }
    std::string content;
    if (now.exists) {
        ReadWholeFile(path_, content);
    }
    Parse(content);
    stamp_ = now;
    loaded_ = true;
}

void Profile::Parse(const std::string& content) const {
    lines_.clear();
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t nl = content.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = content.substr(pos);
            pos = content.size();
        } else {
            line.text = content.substr(pos, nl - pos);
            line.terminator = "\n";
            pos = nl + 1;
        }
        if (!line.text.empty() && line.text.back() == '\r' && !line.terminator.empty()) {
            line.text.pop_back();
            line.terminator = "\r\n";
        }
        lines_.push_back(std::move(line));
    }
    Index();
}

void Profile::Index() const {
    ++generation_;
    entries_.clear();
    sections_.clear();
    std::string section;
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view trimmed = Trim(lines_[i].text);
        if (trimmed.empty() || trimmed.front() == ';') {
            continue;
        }
        std::string_view name;
        if (SectionName(trimmed, name)) {
            section = Lower(name);
            inSection = !section.empty();
            sections_.emplace(section, i);
            continue;
        }
        if (trimmed.front() == '[') {
            continue; // a broken header opens nothing
        }
        std::size_t eq = trimmed.find('=');
        if (!inSection || eq == std::string_view::npos) {
            continue;
        }
        std::string_view key = Trim(trimmed.substr(0, eq));
        if (key.empty()) {
            continue;
        }
        entries_.emplace(section + '\n' + Lower(key),
                         Entry{i, std::string(Trim(trimmed.substr(eq + 1)))});
    }
}

const Profile::Entry* Profile::Find(std::string_view section, std::string_view key) const {
    Refresh(false);
    auto it = entries_.find(EntryKey(section, key));
    return it == entries_.end() ? nullptr : &it->second;
}

int Profile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    const Entry* e = Find(section, key);
    if (!e || e->value.empty()) {
        return defaultValue;
    }
    long long n = 0;
    for (char c : e->value) {
        if (c < '0' || c > '9') {
            break;
        }
        n = n * 10 + (c - '0');
        if (n > INT_MAX) {
            return INT_MAX;
        }
    }
    return static_cast<int>(n);
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
    const Entry* e = Find(section, key);
    return e ? e->value : std::string(defaultValue);
}

bool Profile::WriteInt(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}

bool Profile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    ++writeCount_;
    // Names that the file form cannot hold would make a different entry, or
    // none, on the next read.
    if (section.empty() || Trim(section) != section ||
        section.find_first_of("]\r\n") != std::string_view::npos) {
        return false;
    }
    if (key.empty() || Trim(key) != key || key.front() == '[' || key.front() == ';' ||
        key.find_first_of("=\r\n") != std::string_view::npos) {
        return false;
    }
    // A line break inside a value would start a line of its own.
    std::string text(key);
    text += '=';
    for (char c : value) {
        text += (c == '\n' || c == '\r') ? ' ' : c;
    }

    Refresh();
    std::vector<Line> lines = lines_;
    std::string terminator = "\n";
    for (const Line& l : lines) {
        if (!l.terminator.empty()) {
            terminator = l.terminator;
            break;
        }
    }
    auto insertAt = [&](std::size_t at, std::string lineText) {
        if (at > 0 && lines[at - 1].terminator.empty()) {
            lines[at - 1].terminator = terminator;
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                     Line{std::move(lineText), terminator});
    };

    if (auto found = entries_.find(EntryKey(section, key)); found != entries_.end()) {
        const Entry* e = &found->second;
        // Keep the key as the file spells it, indentation included.
        const std::string& old = lines[e->line].text;
        std::string replaced = old.substr(0, old.find('=') + 1);
        replaced += text.substr(key.size() + 1);
        if (replaced == old) {
            return true;
        }
        lines[e->line].text = std::move(replaced);
    } else if (auto s = sections_.find(Lower(section)); s != sections_.end()) {
        std::size_t end = s->second + 1;
        std::string_view name;
        while (end < lines.size() && !SectionName(Trim(lines[end].text), name)) {
            ++end;
        }
        while (end > s->second + 1 && Trim(lines[end - 1].text).empty()) {
            --end;
        }
        insertAt(end, std::move(text));
    } else {
        insertAt(lines.size(), "[" + std::string(section) + "]");
        insertAt(lines.size(), std::move(text));
    }

    return Commit(std::move(lines));
}

bool Profile::Commit(std::vector<Line> lines) {
    lines_ = std::move(lines);
    Index();
    if (batchDepth_ > 0) {
        batchPending_ = true;
        return true;
    }
    const bool stored = StoreAndNote(lines_);
    // Also when the file could not be replaced (read-only home): the entry
    // holds for this run until the file on disk changes, so settings written
    // at first start still apply. The failure is still reported.
    stamp_ = StampOf(path_);
    loaded_ = true;
    return stored;
}

Profile::Batch::Batch(Profile& profile) : profile_(profile) {
    profile_.Refresh();
    ++profile_.batchDepth_;
}

Profile::Batch::~Batch() {
    if (--profile_.batchDepth_ > 0 || !profile_.batchPending_) {
        return;
    }
    profile_.batchPending_ = false;
    profile_.StoreAndNote(profile_.lines_); // kept in memory even if this fails, as in Commit
    profile_.stamp_ = StampOf(profile_.path_);
}

bool Profile::StoreAndNote(const std::vector<Line>& lines) {
    const int error = Store(lines);
    if (error != 0 && error != writeError_ && onWriteFailure_)
        onWriteFailure_(path_, error);
    writeError_ = error;
    return error == 0;
}

namespace {

// When this process started, for telling our own temporaries from those
// left by earlier runs.
const timespec kProcessStart = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Whether process `pid` runs now and started no later than `since`: a
// temporary of that name may still be its own.
bool MayStillBeWriting(long pid, std::time_t since) {
    // Older than this process, a file of our own number is an earlier one's.
    if (pid <= 0 || pid == static_cast<long>(::getpid()))
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return false;
    struct stat st {};
    const std::string proc = "/proc/" + std::to_string(pid);
    return ::stat(proc.c_str(), &st) != 0 || st.st_mtime <= since;
}

// Removes "NAME.tmp<pid>-<n>" files beside `target` that a write killed
// before its rename left behind: older than this process, and not of a
// process still running that could be writing them.
void RemoveStaleTemporaries(const std::string& target) {
    namespace fs = std::filesystem;
    const fs::path path(target);
    const std::string prefix = path.filename().string() + ".tmp";
    std::error_code ec;
    fs::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = name.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() ||
            rest.find_first_not_of("0123456789-") != std::string::npos ||
            rest.find('-', dash + 1) != std::string::npos)
            continue;
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            !Before(st.st_mtim, kProcessStart))
            continue;
        if (!MayStillBeWriting(std::atol(rest.substr(0, dash).c_str()), st.st_mtime))
            ::unlink(it->path().c_str());
    }
}

} // namespace

int Profile::Store(const std::vector<Line>& lines) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A profile reached through a symbolic link stays a link: its target is
    // the file replaced.
    std::string target = path_;
    if (fs::is_symlink(fs::symlink_status(path_, ec))) {
        fs::path real = fs::canonical(path_, ec);
        if (!ec) {
            target = real.string();
        }
    }
    fs::path dir = fs::path(target).parent_path();
    if (!dir.empty()) {
        fs::create_directories(dir, ec);
    }

    std::string content;
    for (const Line& l : lines) {
        content += l.text;
        content += l.terminator;
    }

    RemoveStaleTemporaries(target);
    struct stat old {};
    bool hadFile = ::stat(target.c_str(), &old) == 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return errno;
        }
    }
    if (fd < 0) {
        return EEXIST;
    }
    int error = 0;
    auto step = [&error](bool ok) {
        if (!ok && error == 0)
            error = errno != 0 ? errno : EIO;
    };
    errno = 0;
    step(WriteAll(fd, content));
    if (error == 0 && hadFile) {
        step(::fchmod(fd, old.st_mode & 07777) == 0);
    }
    if (error == 0) {
        step(::fsync(fd) == 0);
    }
    step(::close(fd) == 0);
    if (error == 0) {
        step(::rename(temp.c_str(), target.c_str()) == 0);
    }
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    // The new file is in place; until its directory entry is on disk a crash
    // may still bring back the old one, so a failure here is one too.
    std::string dirName = dir.empty() ? std::string(".") : dir.string();
    int dfd = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) {
        return errno;
    }
    if (::fsync(dfd) != 0 && errno != EINVAL) { // EINVAL: directories cannot be synced here
        error = errno;
    }
    ::close(dfd);
    return error;
}

} // namespace marlinde
