#include "engine/SourceIO.h"

#include "engine/SourceRewrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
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

SourceIO::SourceIO() : executable_(ReadLink("/proc/self/exe")) {}

SourceIO::~SourceIO() {
    CloseInput();
}

int SourceIO::MessageForErrno(int error) {
    switch (error) {
    case 0:
        return 0;
    case ENOENT:
        return 1029;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 1030;
    case EMFILE:
    case ENFILE:
        return 1031;
    case EACCES:
    case EPERM:
    case EROFS:
        return 1032;
    case EISDIR:
        return 1033;
    case EWOULDBLOCK:
        return 1038;
    case ENOSPC:
    case EDQUOT:
        return 1040;
    case EIO:
        return 1037;
    case ESPIPE:
        return 1036;
    default:
        return 1042;
    }
}

bool SourceIO::IsOwnExecutable(const std::string& path) const {
    if (executable_.empty()) {
        return false;
    }
    if (strcasecmp(path.c_str(), executable_.c_str()) == 0) {
        return true;
    }
    // Also a link or another name of the same file; stat does not open it.
    struct stat own {};
    struct stat given {};
    return stat(executable_.c_str(), &own) == 0 && stat(path.c_str(), &given) == 0 &&
           own.st_dev == given.st_dev && own.st_ino == given.st_ino;
}

int SourceIO::LockDirectory(const std::string& path) {
    if (dirFd_ >= 0) {
        return 0;
    }
    int dir = open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return MessageForErrno(errno);
    }
    if (flock(dir, LOCK_SH | LOCK_NB) != 0) {
        int error = errno;
        close(dir);
        return error == EWOULDBLOCK ? 1038 : MessageForErrno(error);
    }
    dirFd_ = dir;
    return 0;
}

void SourceIO::UnlockDirectory() {
    if (dirFd_ >= 0) {
        close(dirFd_); // closing the descriptor drops its lock
        dirFd_ = -1;
    }
}

int SourceIO::OpenInput(const std::string& path) {
    if (fd_ >= 0 && path == name_) {
        // Another program may have replaced the file since; then read the new one.
        struct stat now {};
        struct stat open {};
        if (stat(path.c_str(), &now) == 0 && fstat(fd_, &open) == 0 && now.st_dev == open.st_dev &&
            now.st_ino == open.st_ino) {
            size_ = open.st_size;
            time_ = open.st_mtime;
            identity_ = FileIdentity::Of(open);
            return LockDirectory(path);
        }
    }
    CloseInput();
    if (IsOwnExecutable(path)) {
        return 1032;
    }
    int lock = LockDirectory(path);
    if (lock != 0) {
        return lock;
    }
    // Non-blocking so that a FIFO or device given as a source cannot hang us.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        int error = errno;
        UnlockDirectory();
        return MessageForErrno(error);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        UnlockDirectory();
        return 1033;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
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

void SourceIO::CloseInput() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    UnlockDirectory();
    name_.clear();
    size_ = 0;
    position_ = 0;
}

int SourceIO::Read(char* buffer, int count, std::int64_t position) {
    if (fd_ < 0 || count < 0) {
        return -1;
    }
    int total = 0;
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
    position_ = position + total;
    if (total == count - 2) { // stopped at the end of the file
        buffer[total] = '\r';
        buffer[total + 1] = '\n';
        total += 2;
    }
    return total;
}

char* SourceIO::Buffer() {
    if (!buffer_) {
        buffer_ = std::make_unique<char[]>(kBufferSize);
    }
    inUse_ = true;
    return buffer_.get();
}

void SourceIO::ReleaseBuffer() {
    inUse_ = false;
    UnlockDirectory();
}

} // namespace marlinde
