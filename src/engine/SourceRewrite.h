#pragma once

#include "engine/FileIdentity.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace marlinde {

class FileLayer;

// Rewrites one source file through the temporary file "~KORDEL~.TMP" beside
// it, so that at no moment the source is missing or partial: the new text is
// completed and flushed first, gets the source's permission bits (and owner
// when allowed), and is renamed over the source in one step only if the source
// is still the version that was read. A symbolic link stays a link (the file it
// points to is rewritten); a file with several names is rewritten in place
// from the flushed copy, so that its other names keep seeing it.
//
// The first failure sticks: later steps do nothing and Finish reports it,
// removes the temporary file and leaves the source as it was. Other Marlinde
// instances are kept out by an exclusive lock on the source's directory.
class SourceRewrite {
public:
    static constexpr const char* kTemporaryName = "~KORDEL~.TMP";

    explicit SourceRewrite(FileLayer& files);
    SourceRewrite(const SourceRewrite&) = delete;
    SourceRewrite& operator=(const SourceRewrite&) = delete;
    ~SourceRewrite();

    // Opens `path` for the rewrite and creates the temporary file. `expected`
    // is the version the edits were made on (not checked when not valid); a
    // different file gives ChangedMeanwhile. `buffer` serves the copying. 0 or a message id.
    int Begin(const std::string& path, const FileIdentity& expected, char* buffer,
              std::size_t bufferSize);
    // Copies `count` bytes of the source from the input position (no further
    // than its end) and advances the input position by `count`.
    void CopyThrough(std::int64_t count);
    // Leaves out `count` bytes of the source.
    void SkipInput(std::int64_t count);
    void WriteOutput(const char* bytes, std::size_t count);
    // Puts the new text in the source's place; 0 or the message id of the
    // first failure. Nothing is left open or locked afterwards.
    int Finish();
    // Gives up: removes the temporary file, the source stays as it was.
    void Abandon();

    bool Active() const { return active_; }
    int Error() const { return error_; }
    std::int64_t InputSize() const { return inputSize_; }
    std::int64_t InputPosition() const { return position_; }
    // The file rewritten (a symbolic link resolved) and the temporary file.
    const std::string& TargetPath() const { return target_; }
    const std::string& TemporaryPath() const { return temporary_; }
    // Where the new text was left after a failure part way through an in-place
    // rewrite (the only case in which a copy is kept: "NAME.~KORDEL~" beside
    // the source, or the temporary file when no second name can be made).
    const std::string& KeptCopy() const { return kept_; }
    // Copies of this file that earlier interrupted in-place rewrites kept
    // ("NAME.~KORDEL~", "NAME.~KORDEL~N"), as a successful Finish left them:
    // those removed because their text is in the file (the source was never
    // touched after the copy was made, or it holds the copy's text), and
    // those kept because the file was written after them and differs, so
    // that the copy may hold the only complete text.
    const std::vector<std::string>& RemovedSpares() const { return removedSpares_; }
    const std::vector<std::string>& HeldSpares() const { return heldSpares_; }

private:
    void Fail(int messageId);
    void FailErrno(int error);
    bool WriteAll(const char* bytes, std::size_t count);
    int ReplaceByRename();
    int RewriteInPlace();
    // Gives the new file the source's extended attributes (ACLs, labels,
    // user attributes); false when any of them could not be carried over.
    bool CopyExtendedAttributes();
    std::string LinkSpareCopy();
    // Sorts the spare copies beside the source, as it is before the rewrite.
    void FindSpares();
    bool SameContent(int fd, const struct stat& st);
    void RemoveRedundantSpares();
    void CloseAll();

    FileLayer& files_;
    bool active_ = false;
    int error_ = 0;
    int inputFd_ = -1;
    int outputFd_ = -1;
    int directoryFd_ = -1;
    bool temporaryExists_ = false;
    char* buffer_ = nullptr;
    std::size_t bufferSize_ = 0;
    std::int64_t inputSize_ = 0;
    std::int64_t position_ = 0;
    std::int64_t written_ = 0;
    struct stat source_ {};
    FileIdentity expected_;
    std::string target_;
    std::string temporary_;
    std::string kept_;
    std::vector<std::string> redundantSpares_;
    std::vector<std::string> removedSpares_;
    std::vector<std::string> heldSpares_;
};

} // namespace marlinde
