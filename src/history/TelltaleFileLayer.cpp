/*
 * Wraps the system's file calls so that failures come back as errno values and interrupted locks,
 * reads and writes are retried. The three yes-or-no questions at the end return bool instead. A
 * descriptor handed out by OpenDirectory or CreateNew belongs to the caller until the matching
 * close. CopyInto writes through the virtual Write, so an override of Write also affects copies.
 */
#include "history/TelltaleFileLayer.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace marlinde {

namespace {
constexpr long kIso9660Magic = 0x9660;
constexpr long kUdfMagic = 0x15013346;
} // namespace

int TelltaleFileLayer::OpenDirectory(const std::string& path, int& fd) {
    // O_CLOEXEC matters for the lock too: a program started from here would otherwise inherit the
    // descriptor and could keep the directory locked.
    fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? errno : 0;
}

int TelltaleFileLayer::LockExclusive(int directoryFd) {
    // The lock belongs to this opening of the directory, so a second opening in the same process
    // is refused as well.
    while (::flock(directoryFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

void TelltaleFileLayer::CloseDirectory(int directoryFd) {
    if (directoryFd >= 0)
        ::close(directoryFd);
}

int TelltaleFileLayer::SyncDirectory(int directoryFd) {
    // Syncing a file does not cover its name; new, renamed and removed entries need the directory
    // itself synced.
    return ::fsync(directoryFd) == 0 ? 0 : errno;
}

int TelltaleFileLayer::ReadFile(const std::string& path, std::vector<uint8_t>& bytes,
                                std::size_t limit) {
    bytes.clear();
    // Non-blocking, so that a pipe of that name cannot hold the program up
    // before it is seen not to be a file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return error;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        // Given for anything that is not a regular file, pipes and devices included.
        return EISDIR;
    }
    // The size is fixed here, so bytes appended later are not read. A longer file is cut without
    // an error: 10 bytes with a limit of 4 give 4 bytes and 0.
    const std::size_t size =
        st.st_size > 0 ? std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limit) : 0;
    bytes.resize(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes.data() + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            bytes.clear();
            return error;
        }
        if (n == 0)
            break; // shrank meanwhile: what is there is what was read
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    ::close(fd);
    return 0;
}

int TelltaleFileLayer::Stamp(const std::string& path, TelltaleStamp& stamp) {
    struct stat st;
    // stat follows symbolic links, so the stamp is that of the target.
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.mtimeSec = st.st_mtim.tv_sec;
    stamp.mtimeNsec = st.st_mtim.tv_nsec;
    // A program can set mtime back after a rewrite, but doing so moves ctime, hence both are kept.
    stamp.ctimeSec = st.st_ctim.tv_sec;
    stamp.ctimeNsec = st.st_ctim.tv_nsec;
    return 0;
}

int TelltaleFileLayer::CopyInto(const std::string& from, int fd) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return errno;
    std::vector<uint8_t> buffer(std::size_t{1} << 16);
    int error = 0;
    for (;;) {
        // Reads until the end is met, not up to a size taken beforehand. After a failure, the
        // pieces already written stay in fd.
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        if ((error = Write(fd, buffer.data(), static_cast<std::size_t>(n))) != 0)
            break;
    }
    ::close(in);
    return error;
}

int TelltaleFileLayer::CreateNew(const std::string& path, unsigned mode, int& fd) {
    // O_EXCL gives EEXIST even if the name is a dangling symbolic link; the umask still takes bits
    // away from mode.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return fd < 0 ? errno : 0;
}

int TelltaleFileLayer::Write(int fd, const uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // Without this a write that makes no progress would loop forever.
        if (n == 0)
            return ENOSPC;
        // A short write goes on where it stopped: 60 of 100 bytes written leaves 40 to go.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int TelltaleFileLayer::Sync(int fd) {
    return ::fsync(fd) == 0 ? 0 : errno;
}

int TelltaleFileLayer::Close(int fd) {
    // An error can be a delayed write failure. EINTR is not retried, since Linux has already freed
    // the descriptor by then.
    return ::close(fd) == 0 ? 0 : errno;
}

int TelltaleFileLayer::Link(const std::string& from, const std::string& to) {
    // Fails with EEXIST when `to` exists, whereas Rename replaces it in one step.
    return ::link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int TelltaleFileLayer::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int TelltaleFileLayer::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int TelltaleFileLayer::Mode(const std::string& path, unsigned& mode) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno;
    // Keeps the setuid, setgid and sticky bits along with the permissions, and drops the file
    // type.
    mode = st.st_mode & 07777;
    return 0;
}

bool TelltaleFileLayer::Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool TelltaleFileLayer::IsReadOnlyMount(const std::string& directory) {
    struct statvfs vfs;
    if (::statvfs(directory.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY))
        return true;
    struct statfs fs;
    // Disc file systems are recognized by type, even if the mount flag does not say read-only. If
    // both queries fail, the answer is false.
    if (::statfs(directory.c_str(), &fs) == 0 && (static_cast<long>(fs.f_type) == kIso9660Magic ||
                                                  static_cast<long>(fs.f_type) == kUdfMagic))
        return true;
    return false;
}

bool TelltaleFileLayer::MayCreateFiles(const std::string& directory) {
    // AT_EACCESS asks for the effective user, the one file creation is judged by; plain access
    // would ask for the real one.
    if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return true;
    return errno != EACCES && errno != EPERM && errno != EROFS;
}

} // namespace marlinde
