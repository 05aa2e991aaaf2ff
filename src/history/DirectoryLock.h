#pragma once

#include <string>

namespace marlinde {

class TelltaleFileLayer;

// An exclusive advisory lock on a directory, held through an open descriptor
// of the directory itself: files inside it are replaced by renames, and a lock
// on a file that is renamed over protects nothing. The kernel drops the lock
// when its holder dies.
class DirectoryLock {
public:
    explicit DirectoryLock(TelltaleFileLayer& files) : files_(files) {}
    ~DirectoryLock() { Release(); }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // One non-blocking attempt: 0, EWOULDBLOCK while another holds it, or the
    // errno of opening the directory.
    int TryLock(const std::string& directory);
    void Release();
    bool held() const { return fd_ >= 0; }
    // The descriptor, also good for syncing the directory.
    int fd() const { return fd_; }

private:
    TelltaleFileLayer& files_;
    int fd_ = -1;
};

} // namespace marlinde
