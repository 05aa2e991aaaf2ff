/*
 * Forwards each call to the system and passes its result back untouched, so errno is still the
 * system's when the caller looks. Nothing is retried or completed here: short reads and writes and
 * interrupted calls are left to the caller. The layer holds no state, so descriptors belong to
 * whoever opened them.
 */
#include "engine/FileLayer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace marlinde {

// One shared object, made on the first call; callers get a reference and must not delete it.
FileLayer& FileLayer::System() {
    static FileLayer layer;
    return layer;
}

int FileLayer::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

int FileLayer::Close(int fd) {
    return ::close(fd);
}

// Reads at the given offset without moving the file position, so it can be mixed with Write, which
// does advance it.
ssize_t FileLayer::PRead(int fd, void* buffer, std::size_t count, off_t offset) {
    return ::pread(fd, buffer, count, offset);
}

ssize_t FileLayer::Write(int fd, const void* buffer, std::size_t count) {
    return ::write(fd, buffer, count);
}

ssize_t FileLayer::PWrite(int fd, const void* buffer, std::size_t count, off_t offset) {
    return ::pwrite(fd, buffer, count, offset);
}

int FileLayer::Fsync(int fd) {
    return ::fsync(fd);
}

int FileLayer::Fstat(int fd, struct stat* st) {
    return ::fstat(fd, st);
}

int FileLayer::Stat(const char* path, struct stat* st) {
    return ::stat(path, st);
}

int FileLayer::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int FileLayer::Fchown(int fd, uid_t owner, gid_t group) {
    return ::fchown(fd, owner, group);
}

int FileLayer::Ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}

int FileLayer::Fallocate(int fd, off_t length) {
    // Not posix_fallocate: its fallback writes into the file. The size stays,
    // so a failure later leaves no unexpected tail.
    return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length);
}

int FileLayer::SetModificationTime(int fd, const struct timespec& time) {
    // futimens takes the access time first and the modification time second. UTIME_OMIT leaves the
    // access time alone, and the zero seconds beside it are ignored.
    const struct timespec times[2] = {{0, UTIME_OMIT}, time};
    return ::futimens(fd, times);
}

int FileLayer::Flock(int fd, int operation) {
    return ::flock(fd, operation);
}

int FileLayer::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int FileLayer::Link(const char* from, const char* to) {
    return ::link(from, to);
}

int FileLayer::Unlink(const char* path) {
    return ::unlink(path);
}

std::string FileLayer::RealPath(const char* path) {
    // realpath needs a buffer of PATH_MAX bytes here. A resolved path begins with a slash, so an
    // empty result can only mean failure.
    char resolved[PATH_MAX];
    if (::realpath(path, resolved) == nullptr) {
        return {};
    }
    return resolved;
}

ssize_t FileLayer::ListXattrs(int fd, char* names, std::size_t size) {
    return ::flistxattr(fd, names, size);
}

ssize_t FileLayer::GetXattr(int fd, const char* name, void* value, std::size_t size) {
    return ::fgetxattr(fd, name, value, size);
}

int FileLayer::SetXattr(int fd, const char* name, const void* value, std::size_t size) {
    // Flags of 0 create the attribute or replace an existing one.
    return ::fsetxattr(fd, name, value, size, 0);
}

} // namespace marlinde
