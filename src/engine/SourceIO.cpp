#include "engine/SourceIO.h"

#include "app/Messages.h"
#include "engine/SourceRewrite.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace marlinde {

namespace {

std::string DirectoryOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

std::string ReadLink(const char* link) {
    char target[PATH_MAX];
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) {
        return {};
    }
    return std::string(target, static_cast<std::size_t>(n));
}

} // namespace

SourceIO::SourceIO() {
    SetExecutablePath(ReadLink("/proc/self/exe"));
}

void SourceIO::SetExecutablePath(std::string path) {
    executable_ = std::move(path);
    struct stat own {};
    executableKnown_ = !executable_.empty() && stat(executable_.c_str(), &own) == 0;
    executableDevice_ = own.st_dev;
    executableInode_ = own.st_ino;
}

SourceIO::~SourceIO() {
    CloseInput();
}

int SourceIO::MessageForErrno(int error) {
    return marlinde::MessageForErrno(error);
}

bool SourceIO::IsOwnExecutable(const std::string& path) const {
    return !executable_.empty() && strcasecmp(path.c_str(), executable_.c_str()) == 0;
}

bool SourceIO::IsOwnExecutable(const struct stat& opened) const {
    return executableKnown_ && opened.st_dev == executableDevice_ &&
           opened.st_ino == executableInode_;
}

int SourceIO::LockDirectory(const std::string& path) {
    if (locked_) {
        return 0;
    }
    std::string directory = DirectoryOf(path);
    if (dirFd_ >= 0 && directory != dirName_) {
        close(dirFd_);
        dirFd_ = -1;
    }
    if (dirFd_ < 0) {
        // Kept open between files of one directory; only the lock comes and goes.
        dirFd_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd_ < 0) {
            return MessageForErrno(errno);
        }
        dirName_ = directory;
    }
    // A writer holds the directory only for the length of one rewrite or
    // telltale access: it is waited for, a while, before the read is refused.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(lockPatienceMs_);
    while (flock(dirFd_, LOCK_SH | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK)
            return MessageForErrno(error);
        if (std::chrono::steady_clock::now() >= deadline)
            return Id(MessageId::SharingViolation);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    locked_ = true;
    return 0;
}

void SourceIO::UnlockDirectory() {
    if (locked_) {
        flock(dirFd_, LOCK_UN);
        locked_ = false;
        // Another Marlinde may rewrite the file from now on.
        DropWindow();
    }
}

void SourceIO::DropWindow() {
    if (windowLength_ > 0) {
        // No source text stays in memory once the window is no longer valid.
        std::memset(window_.get(), 0, static_cast<std::size_t>(windowLength_));
    }
    windowStart_ = 0;
    windowLength_ = 0;
    windowLocked_ = false;
}

int SourceIO::OpenInput(const std::string& path) {
    if (fd_ >= 0 && path == name_) {
        // Another program may have replaced the file since; then read the new one.
        struct stat now {};
        struct stat open {};
        if (stat(path.c_str(), &now) == 0 && fstat(fd_, &open) == 0 && now.st_dev == open.st_dev &&
            now.st_ino == open.st_ino) {
            const FileIdentity identity = FileIdentity::Of(open);
            // A window filled without the lock may hold bytes rewritten in
            // place since; one filled under the lock held since is still the
            // file's unless the file's version says otherwise.
            if (!windowLocked_ || !locked_ || identity != identity_)
                DropWindow();
            size_ = open.st_size;
            time_ = open.st_mtime;
            identity_ = identity;
            return LockDirectory(path);
        }
    }
    CloseFile();
    if (IsOwnExecutable(path)) {
        return Id(MessageId::AccessDenied);
    }
    int lock = LockDirectory(path);
    if (lock != 0) {
        return lock;
    }
    // Non-blocking so that a FIFO or device given as a source cannot hang us.
    // Opened in the directory just locked, by its name there: the file read
    // is the one the lock keeps, and the path is not walked again per file.
    const std::string::size_type slash = path.rfind('/');
    const bool inLocked = dirFd_ >= 0 && slash != std::string::npos && slash + 1 < path.size();
    int fd = inLocked ? openat(dirFd_, path.c_str() + slash + 1,
                               O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)
                      : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        int error = errno;
        UnlockDirectory();
        return MessageForErrno(error);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        UnlockDirectory();
        return Id(MessageId::InvalidFile);
    }
    // Also a link or another name of the program file: known by the file
    // opened, which costs no stat of its own.
    if (IsOwnExecutable(st)) {
        close(fd);
        UnlockDirectory();
        return Id(MessageId::AccessDenied);
    }
    // O_NONBLOCK is left on: it changes nothing for a regular file.
    fd_ = fd;
    position_ = 0;
    size_ = st.st_size;
    time_ = st.st_mtime;
    identity_ = FileIdentity::Of(st);
    device_ = st.st_dev;
    inode_ = st.st_ino;
    name_ = path;
    return 0;
}

void SourceIO::CloseFile() {
    DropWindow();
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    UnlockDirectory();
    name_.clear();
    size_ = 0;
    position_ = 0;
}

void SourceIO::CloseInputKeepingDirectory() {
    CloseFile();
}

void SourceIO::CloseInput() {
    CloseFile();
    // Nothing of ours may keep the directory's file system busy now.
    if (dirFd_ >= 0) {
        close(dirFd_);
        dirFd_ = -1;
    }
}

int SourceIO::Read(char* buffer, int count, std::int64_t position) {
    if (fd_ < 0 || count < 0) {
        return -1;
    }
    int total = -1;
    if (buffer_ && buffer >= buffer_.get() && buffer < buffer_.get() + kBufferSize) {
        // With room for the line end and NULs the scan stores after the text.
        const auto end = static_cast<int>(buffer - buffer_.get()) + count + 32;
        dirty_ = std::max(dirty_, std::min(end, kBufferSize));
    } else if (count <= kWindowLargestRead && position >= 0) {
        total = ReadThroughWindow(buffer, count, position);
    }
    if (total < 0) {
        total = 0;
        while (total < count) {
            ssize_t n = pread(fd_, buffer + total, static_cast<std::size_t>(count - total),
                              static_cast<off_t>(position + total));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return -1;
            }
            if (n == 0) {
                break;
            }
            total += static_cast<int>(n);
        }
    }
    position_ = position + total;
    // Stopped at the end of a file whose last line has no line end: the
    // line end the scan gave it follows (also when a split left only part
    // of it to this text line).
    if (total < count && position + total >= size_ && position + total < size_ + 2 && size_ > 0) {
        char last = '\n';
        const std::int64_t at = size_ - 1;
        if (at >= windowStart_ && at < windowStart_ + windowLength_) {
            last = window_[static_cast<std::size_t>(at - windowStart_)];
        } else if (pread(fd_, &last, 1, static_cast<off_t>(at)) != 1) {
            last = '\n';
        }
        if (last != '\n') {
            while (total < count && position + total < size_ + 2) {
                buffer[total] = position + total == size_ ? '\r' : '\n';
                ++total;
            }
        }
    }
    return total;
}

int SourceIO::ReadThroughWindow(char* buffer, int count, std::int64_t position) {
    // A window shorter than its size ends at the end of the file: a read
    // beyond it is short there, as the file's would be.
    const bool covered =
        windowLength_ > 0 && position >= windowStart_ &&
        (position + count <= windowStart_ + windowLength_ || windowLength_ < kWindowSize);
    if (!covered) {
        DropWindow();
        if (!window_) {
            window_ = std::make_unique<char[]>(kWindowSize);
        }
        std::int64_t start = position & ~static_cast<std::int64_t>(kWindowSize - 1);
        if (position + count > start + kWindowSize) {
            start = position & ~static_cast<std::int64_t>(kWindowAlign - 1);
        }
        int filled = 0;
        while (filled < kWindowSize) {
            ssize_t n =
                pread(fd_, window_.get() + filled, static_cast<std::size_t>(kWindowSize - filled),
                      static_cast<off_t>(start + filled));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                // Left to the direct read, which meets the error itself.
                std::memset(window_.get(), 0, static_cast<std::size_t>(filled));
                return -1;
            }
            if (n == 0) {
                break;
            }
            filled += static_cast<int>(n);
        }
        windowStart_ = start;
        windowLength_ = filled;
        windowLocked_ = locked_;
    }
    const std::int64_t available = windowStart_ + windowLength_ - position;
    const int total = static_cast<int>(std::clamp<std::int64_t>(available, 0, count));
    if (total > 0) {
        std::memcpy(buffer, window_.get() + (position - windowStart_),
                    static_cast<std::size_t>(total));
    }
    return total;
}

char* SourceIO::Buffer() {
    char* buffer = ReadBuffer();
    dirty_ = kBufferSize;
    return buffer;
}

char* SourceIO::ReadBuffer() {
    if (!buffer_) {
        buffer_ = std::make_unique<char[]>(kBufferSize);
    }
    inUse_ = true;
    return buffer_.get();
}

void SourceIO::ReleaseBuffer() {
    if (inUse_ && buffer_) {
        // No source text stays in memory (a small file's scan touched only
        // the start of the buffer).
        std::memset(buffer_.get(), 0, static_cast<std::size_t>(dirty_));
    }
    dirty_ = 0;
    inUse_ = false;
    UnlockDirectory();
}

} // namespace marlinde
