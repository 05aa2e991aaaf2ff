#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace marlinde {

// What tells one version of a file from another without reading it.
struct TelltaleStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    bool operator==(const TelltaleStamp&) const = default;
};

// The file operations the print history uses, behind one interface so that a
// test can make any single step fail. Every operation gives 0 or an errno
// value.
class TelltaleFileLayer {
public:
    virtual ~TelltaleFileLayer() = default;

    // An open descriptor of the directory itself, which carries the lock.
    virtual int OpenDirectory(const std::string& path, int& fd);
    // Exclusive, non-blocking: EWOULDBLOCK while another holder has it.
    virtual int LockExclusive(int directoryFd);
    // Closing the directory descriptor also drops its lock.
    virtual void CloseDirectory(int directoryFd);
    virtual int SyncDirectory(int directoryFd);

    // The whole file, at most `limit` bytes of it (ENOENT when missing).
    virtual int ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::size_t limit);
    // The stamp of an existing file (ENOENT when missing).
    virtual int Stamp(const std::string& path, TelltaleStamp& stamp);
    // Appends the whole file `from` to `fd`, piece by piece.
    virtual int CopyInto(const std::string& from, int fd);
    // A new file that must not exist yet, for writing.
    virtual int CreateNew(const std::string& path, unsigned mode, int& fd);
    virtual int Write(int fd, const uint8_t* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);

    virtual int Link(const std::string& from, const std::string& to);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Remove(const std::string& path);
    // The permission bits of an existing file.
    virtual int Mode(const std::string& path, unsigned& mode);
    virtual bool Exists(const std::string& path);
    // True for a directory on a read-only mount (or a CD/DVD file system).
    virtual bool IsReadOnlyMount(const std::string& directory);
    // False when this user may not create files in the directory (no write or
    // search permission). Other failures (a directory gone, an unreachable
    // network mount) give true: they may pass, and a write then asks.
    virtual bool MayCreateFiles(const std::string& directory);
};

} // namespace marlinde
