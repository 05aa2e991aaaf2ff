#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

struct stat;
struct timespec;

namespace marlinde {

// The system calls that rewriting a source makes, behind one interface so
// that a test can make any of them fail the way a full disk, a failing device
// or a refused permission would. Each behaves like its POSIX namesake: -1 with
// errno set on failure.
class FileLayer {
public:
    virtual ~FileLayer() = default;

    // The layer that makes the real calls.
    static FileLayer& System();

    virtual int Open(const char* path, int flags, mode_t mode);
    virtual int Close(int fd);
    virtual ssize_t PRead(int fd, void* buffer, std::size_t count, off_t offset);
    virtual ssize_t Write(int fd, const void* buffer, std::size_t count);
    virtual ssize_t PWrite(int fd, const void* buffer, std::size_t count, off_t offset);
    virtual int Fsync(int fd);
    virtual int Fstat(int fd, struct stat* st);
    virtual int Stat(const char* path, struct stat* st);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fchown(int fd, uid_t owner, gid_t group);
    virtual int Ftruncate(int fd, off_t length);
    // Reserves room for `length` bytes from offset 0; size and content stay.
    virtual int Fallocate(int fd, off_t length);
    // Sets the modification time (the access time stays), as futimens.
    virtual int SetModificationTime(int fd, const struct timespec& time);
    virtual int Flock(int fd, int operation);
    virtual int Rename(const char* from, const char* to);
    // A second name for a file; fails with EEXIST rather than replace `to`.
    virtual int Link(const char* from, const char* to);
    virtual int Unlink(const char* path);
    // The path with every symbolic link resolved; empty with errno set on failure.
    virtual std::string RealPath(const char* path);
    // Extended attributes (which carry POSIX ACLs and security labels), as
    // flistxattr, fgetxattr and fsetxattr.
    virtual ssize_t ListXattrs(int fd, char* names, std::size_t size);
    virtual ssize_t GetXattr(int fd, const char* name, void* value, std::size_t size);
    virtual int SetXattr(int fd, const char* name, const void* value, std::size_t size);
};

} // namespace marlinde
