#pragma once

#include "engine/FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct stat;

namespace marlinde {

class FileLayer;
class SourceRewrite;

// The one reader of source files. One file is open at a time; reads go into
// one 32,800-byte buffer at sequential positions. Short reads (the display's
// and the print's lines) are served from a read window of the open file,
// refilled by one pread when a read falls outside it. Other Marlinde instances are
// kept from rewriting the file while it is read by a shared lock on its
// directory (a lock on the file itself would not survive a rename over it).
class SourceIO {
public:
    static constexpr int kBufferSize = 32800;
    static constexpr int kChunkSize = kBufferSize - 32; // room for NUL and a synthetic line end
    // The read window: its size (a power of two; fills start at a multiple of
    // it, or of kWindowAlign when the read would cross its end) and the
    // largest read it serves (larger reads, the scans' blocks, go straight to
    // the file and leave the window as it is).
    static constexpr int kWindowSize = 64 * 1024;
    static constexpr int kWindowAlign = 4096;
    static constexpr int kWindowLargestRead = kWindowSize / 4;

    SourceIO();
    SourceIO(const SourceIO&) = delete;
    SourceIO& operator=(const SourceIO&) = delete;
    ~SourceIO();

    // Opens `path` for reading; 0 or the message id of the failure (a file operation's message).
    // Reopening the path that is open is a no-op unless the file was replaced.
    int OpenInput(const std::string& path);
    void CloseInput();
    // Closes the file and drops its lock but keeps its directory open, so
    // that the next file of the same directory is locked without opening the
    // directory again; CloseInput closes that too.
    void CloseInputKeepingDirectory();
    bool InputOpen() const { return fd_ >= 0; }

    // Reads `count` bytes at `position`. When the read stops at the end of the
    // file exactly two bytes short, CR LF is stored after the bytes read (the
    // line end of an unterminated last line) and counted. Returns the bytes
    // placed in `buffer`, or -1 on a read error.
    // The window holds bytes of the file open only while nothing could have
    // changed them unseen: it goes with every open, close and unlock, and a
    // reopen of the same file keeps it only when it was filled under the
    // directory lock held since and the file's version is unchanged.
    int Read(char* buffer, int count, std::int64_t position);
    // The bytes the read window holds (0 when it holds none).
    int WindowBytes() const { return windowLength_; }

    std::int64_t InputSize() const { return size_; }
    std::int64_t InputTime() const { return time_; }
    // The version of the file opened (what a rewrite checks it still is).
    const FileIdentity& InputIdentity() const { return identity_; }
    const std::string& InputName() const { return name_; }

    // The work buffer (allocated on first use); marks it in use.
    char* Buffer();
    // The same buffer for a caller that fills it only through Read: what the
    // release clears is then only what the reads placed there.
    char* ReadBuffer();
    static constexpr int BufferSize() { return kBufferSize; }
    // Ends a pagination read: the buffer is free again and the directory lock
    // taken by OpenInput is dropped (the file stays open for display reads).
    void ReleaseBuffer();
    bool InUse() const { return inUse_; }
    // Drops the directory lock only (a display read reopening the file).
    void DropReadLock() { UnlockDirectory(); }
    bool ReadLockHeld() const { return locked_; }
    // How long a directory held by another Marlinde (rewriting a source or
    // its telltale file there) is waited for before the read is refused with
    // SharingViolation. Other readers never hold a read up.
    void SetLockPatience(int milliseconds) { lockPatienceMs_ = milliseconds; }
    static constexpr int kDefaultLockPatienceMs = 5000;

    // The program file refused as a source; defaults to /proc/self/exe's target.
    void SetExecutablePath(std::string path);
    const std::string& ExecutablePath() const { return executable_; }

    // errno of a failed open, read or lock → message id (the one table of
    // MessageForErrno).
    static int MessageForErrno(int error);

    // Rewriting a source with its page-break markers (SourceIORewrite.cpp):
    // the input is closed, `path` is copied to "~KORDEL~.TMP" beside it with
    // the changes, and the copy takes the source's place only when complete
    // and only if the source is still the version `expected` (ChangedMeanwhile if not).
    // Each returns 0 or the message id of the first failure; after a failure
    // the source is as it was and the temporary file is gone.
    int BeginRewrite(const std::string& path, const FileIdentity& expected);
    void CopyThrough(std::int64_t count);
    void SkipInput(std::int64_t count);
    void WriteOutput(const char* bytes, std::size_t count);
    int FinishRewrite();
    std::int64_t RewriteInputSize() const;
    // Where a failed in-place rewrite left the complete new text (see SourceRewrite).
    std::string RewriteKeptCopy() const;
    // After a successful rewrite: the spare copies of earlier interrupted
    // rewrites it removed and those it kept (see SourceRewrite), as one
    // ", "-separated list each; empty when there were none.
    const std::string& RewriteRemovedSpares() const { return removedSpares_; }
    const std::string& RewriteHeldSpares() const { return heldSpares_; }
    // The system calls of the rewrite (tests inject failures); null: the real ones.
    void SetFileLayer(FileLayer* files) { files_ = files; }

private:
    // The program file, by its name or by the file opened.
    bool IsOwnExecutable(const std::string& path) const;
    bool IsOwnExecutable(const struct stat& opened) const;
    void CloseFile();
    int LockDirectory(const std::string& path);
    void UnlockDirectory();
    // Serves a short read from the window, filling it first when needed;
    // -1 when the window cannot serve it (the caller reads the file itself).
    int ReadThroughWindow(char* buffer, int count, std::int64_t position);
    void DropWindow();

    std::unique_ptr<char[]> buffer_;
    std::unique_ptr<char[]> window_; // allocated by the first short read
    std::int64_t windowStart_ = 0;
    int windowLength_ = 0;
    bool windowLocked_ = false; // filled while the directory lock was held
    bool inUse_ = false;
    // The start of the buffer that may hold source text until the release.
    int dirty_ = 0;
    int fd_ = -1;
    int dirFd_ = -1; // the directory of the last file, for its lock
    std::string dirName_;
    bool locked_ = false;
    int lockPatienceMs_ = kDefaultLockPatienceMs;
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
    std::int64_t time_ = 0;
    std::string name_;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::string executable_;
    FileIdentity identity_;
    FileLayer* files_ = nullptr;
    std::unique_ptr<SourceRewrite> rewrite_;
    std::string keptCopy_;
    std::string removedSpares_;
    std::string heldSpares_;
    std::uint64_t executableDevice_ = 0;
    std::uint64_t executableInode_ = 0;
    bool executableKnown_ = false;
};

} // namespace marlinde
