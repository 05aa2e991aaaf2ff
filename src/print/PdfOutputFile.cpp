#include "print/PdfOutputFile.h"

#include "app/Messages.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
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
    const std::string stem = DirectoryOf(resolved_) + "/." + NameOf(resolved_) + ".part";
    for (int n = 0; n < kMaxPartialNames; ++n) {
        std::string name = stem + (n == 0 ? std::string() : std::to_string(n)) + ".pdf";
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            partial_ = std::move(name);
            break;
        }
        if (errno != EEXIST)
            return MessageForErrno(Fail(errno));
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
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && error_ == 0)
        Fail(errno);
    if (error_ == 0 && ::rename(partial_.c_str(), resolved_.c_str()) != 0)
        Fail(errno);
    if (error_ != 0) {
        const int message = MessageForErrno(error_);
        Discard();
        return message;
    }
    partial_.clear();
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
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!partial_.empty()) {
        ::unlink(partial_.c_str());
        partial_.clear();
    }
}

} // namespace marlinde
