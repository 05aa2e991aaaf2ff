#include "print/PdfOutputFile.h"

#include "app/Messages.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marlinde {

namespace {

// A PDF ends with this marker (and perhaps a line end) in its last bytes.
constexpr std::string_view kEndMarker = "%%EOF";
constexpr std::size_t kTailLength = 32;
// Names tried beside the target before giving up.
constexpr int kMaxPartialNames = 1000;

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a symbolic link names, so that the link stays a link; the path
// itself for anything else (or a link that names nothing yet).
std::string Resolve(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr)
        return path;
    return buffer;
}

// The name of the n-th unfinished file for a target named `name`.
std::string PartialName(const std::string& name, int n) {
    return "." + name + ".part" + (n == 0 ? std::string() : std::to_string(n)) + ".pdf";
}

// Whether `entry` is one of the names PartialName gives for `name`.
bool IsPartialName(std::string_view entry, const std::string& name) {
    const std::string prefix = "." + name + ".part";
    constexpr std::string_view suffix = ".pdf";
    if (entry.size() < prefix.size() + suffix.size() || entry.substr(0, prefix.size()) != prefix ||
        entry.substr(entry.size() - suffix.size()) != suffix)
        return false;
    const std::string_view number =
        entry.substr(prefix.size(), entry.size() - prefix.size() - suffix.size());
    if (number.empty())
        return true;
    if (number.size() > 3 || number[0] == '0')
        return false;
    for (const char c : number)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// An unfinished file is locked by the print writing it for as long as that
// print runs, so one nobody holds was left by a print that was killed or
// crashed. Those are removed; anything else of such a name (a link, a
// directory, another user's file, one that is in use, one that changed
// while we looked) is left alone.
void RemoveLeftovers(const std::string& directory, const std::string& name) {
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsPartialName(entry->d_name, name))
            continue;
        const int fd = ::openat(dirFd, entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held;
        struct stat named;
        // The lock is taken before the name is looked at again: a print that
        // put its file in place in between no longer has it under this name.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == held.st_dev && named.st_ino == held.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

enum class NewLock { Held, Busy, Lost };

// Takes the lock on a file just made as `path`. Lost when the name no longer
// holds it (a cleaner took it for a leftover before it was locked); Busy when
// another process holds the lock, which then removes it. Where the file system
// has no locks the file goes unlocked, and no cleaner there removes anything.
NewLock LockNew(int fd, const std::string& path) {
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        return errno == EWOULDBLOCK ? NewLock::Busy : NewLock::Held;
    struct stat held;
    struct stat named;
    const bool same = ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
                      named.st_dev == held.st_dev && named.st_ino == held.st_ino;
    return same ? NewLock::Held : NewLock::Lost;
}

} // namespace

int PdfOutputFile::Fail(int error) {
    if (error_ == 0)
        error_ = error != 0 ? error : EIO;
    return error_;
}

int PdfOutputFile::Open(const std::string& target) {
    Discard();
    error_ = 0;
    written_ = 0;
    target_ = target;
    resolved_ = Resolve(target);
    struct stat existing;
    const bool exists = ::stat(resolved_.c_str(), &existing) == 0;
    // A file the user may not write stays refused, as writing it would be.
    if (exists && !S_ISREG(existing.st_mode))
        return MessageForErrno(Fail(EISDIR));
    if (exists && ::access(resolved_.c_str(), W_OK) != 0)
        return MessageForErrno(Fail(errno));

    // ".NAME.part.pdf": the leading period keeps it out of file lists, the
    // ending keeps it a PDF for anything that looks.
    const std::string directory = DirectoryOf(resolved_);
    const std::string name = NameOf(resolved_);
    RemoveLeftovers(directory, name);
    // Each name is tried again when it was lost before it was locked; the
    // attempts are bounded all the same.
    for (int n = 0, tries = 0; n < kMaxPartialNames && tries < 2 * kMaxPartialNames; ++tries) {
        std::string path = directory + "/" + PartialName(name, n);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST)
                return MessageForErrno(Fail(errno));
            ++n;
            continue;
        }
        const NewLock lock = LockNew(fd, path);
        if (lock == NewLock::Held) {
            fd_ = fd;
            partial_ = std::move(path);
            break;
        }
        // Not ours any longer, or about to be removed by whoever holds it.
        ::close(fd);
        if (lock == NewLock::Busy)
            ++n;
    }
    if (fd_ < 0)
        return MessageForErrno(Fail(EEXIST));
    if (exists) {
        // The new file replaces the old one: it keeps its permissions (and
        // its owner where that is allowed).
        ::fchmod(fd_, existing.st_mode & 07777);
        if (::fchown(fd_, existing.st_uid, existing.st_gid) != 0) {
            // Not ours to give away: the file stays this user's.
        }
    }
    return 0;
}

bool PdfOutputFile::Write(const void* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0)
        return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that takes nothing is a full disk.
            Fail(n < 0 ? errno : ENOSPC);
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
        written_ += static_cast<unsigned long long>(n);
    }
    return true;
}

int PdfOutputFile::Commit() {
    if (fd_ < 0) {
        const int message = MessageForErrno(Fail(EBADF));
        Discard();
        return message;
    }
    if (error_ == 0 && ::fsync(fd_) != 0)
        Fail(errno);
    if (error_ == 0) {
        // What is in the file is what was written, and it ends as a PDF does.
        struct stat st;
        char tail[kTailLength];
        const std::size_t want =
            written_ < kTailLength ? static_cast<std::size_t>(written_) : kTailLength;
        if (::fstat(fd_, &st) != 0)
            Fail(errno);
        else if (static_cast<unsigned long long>(st.st_size) != written_ || written_ == 0)
            Fail(EIO);
        else if (::pread(fd_, tail, want, static_cast<off_t>(written_ - want)) !=
                 static_cast<ssize_t>(want))
            Fail(EIO);
        else if (std::string_view(tail, want).find(kEndMarker) == std::string_view::npos)
            Fail(EIO);
    }
    // The lock goes with the file description, so a second descriptor keeps
    // it held after the checked close, until the file is in place: no other
    // print takes the file for a leftover meanwhile.
    const int lock = error_ == 0 ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : -1;
    if (error_ == 0 && lock < 0)
        Fail(errno);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && error_ == 0)
        Fail(errno);
    if (error_ == 0 && ::rename(partial_.c_str(), resolved_.c_str()) != 0)
        Fail(errno);
    if (error_ != 0) {
        const int message = MessageForErrno(error_);
        Discard();
        if (lock >= 0)
            ::close(lock);
        return message;
    }
    partial_.clear();
    const int result = SyncDirectory();
    ::close(lock);
    return result;
}

int PdfOutputFile::SyncDirectory() {
    // The rename itself is on disk only once the directory is.
    const int dir = ::open(DirectoryOf(resolved_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return MessageForErrno(Fail(errno));
    // Some file systems cannot sync a directory at all (EINVAL): nothing to wait for.
    const bool synced = ::fsync(dir) == 0 || errno == EINVAL;
    const int syncError = errno;
    ::close(dir);
    if (!synced)
        return MessageForErrno(Fail(syncError));
    return 0;
}

void PdfOutputFile::Discard() {
    // Removed while still locked: no other print looks at it meanwhile.
    if (!partial_.empty()) {
        ::unlink(partial_.c_str());
        partial_.clear();
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

} // namespace marlinde
