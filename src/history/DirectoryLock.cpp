#include "history/DirectoryLock.h"

#include "history/TelltaleFileLayer.h"

#include <cerrno>

namespace marlinde {

int DirectoryLock::TryLock(const std::string& directory) {
    Release();
    int fd = -1;
    if (int error = files_.OpenDirectory(directory, fd))
        return error;
    const int error = files_.LockExclusive(fd);
    // A file system without locks has nothing to keep others out with; going on
    // unlocked beats refusing the directory for good.
    if (error == 0 || error == ENOLCK || error == EOPNOTSUPP || error == EINVAL) {
        fd_ = fd;
        return 0;
    }
    files_.CloseDirectory(fd);
    return error;
}

void DirectoryLock::Release() {
    if (fd_ >= 0)
        files_.CloseDirectory(fd_);
    fd_ = -1;
}

} // namespace marlinde
