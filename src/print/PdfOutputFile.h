#pragma once

#include <cstddef>
#include <string>

namespace marlinde {

// A PDF file as a print device writes it: the bytes go to a new file beside
// the chosen one, which takes the chosen file's place only when every byte was
// written, the file holds exactly those bytes and ends as a PDF ends, and it
// is on disk (fsync). Until then, and after any failure, a file of the chosen
// name stays as it was, and a failed file leaves nothing behind. Every print
// device that writes PDF files goes through this, so that a print is recorded
// only when its PDF is really there.
class PdfOutputFile {
public:
    PdfOutputFile() = default;
    ~PdfOutputFile() { Discard(); }
    PdfOutputFile(const PdfOutputFile&) = delete;
    PdfOutputFile& operator=(const PdfOutputFile&) = delete;

    // Starts a new file for `target` (a symbolic link: for the file it
    // names). 0, or the message id of the failure; an existing target that is
    // no regular file, or that this user may not write, is refused
    // (InvalidFile, AccessDenied) before anything is written. The new file
    // stays locked while this object holds it; unfinished files beside the
    // target that no one holds (left by a print that was killed) are removed
    // first.
    int Open(const std::string& target);
    bool IsOpen() const { return fd_ >= 0; }

    // Appends bytes; false once any write failed (the first errno is kept and
    // every later write is refused).
    bool Write(const void* data, std::size_t size);

    // Checks, flushes and renames the file into place, then flushes the
    // directory. 0, or the message id for the errno of the first failure
    // (DiskFull, HardIoError; HardIoError too for a file
    // that came out shorter than what was written or without its end). On
    // failure the new file is removed.
    int Commit();
    // Removes the new file; the target stays as it was.
    void Discard();

    // The errno of the first failure (0: none, or none the system gave).
    int error() const { return error_; }
    // The file the user chose, as messages name it.
    const std::string& target() const { return target_; }
    // The new file beside it while one is open.
    const std::string& partialPath() const { return partial_; }

private:
    int Fail(int error);
    int SyncDirectory();

    std::string target_;
    std::string resolved_; // what the rename replaces
    std::string partial_;
    int fd_ = -1;
    unsigned long long written_ = 0;
    int error_ = 0;
};

} // namespace marlinde
