#include "engine/SourceRewrite.h"

#include "app/MessageId.h"
#include "engine/FileLayer.h"
#include "engine/SourceIO.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace marlinde {

namespace {

constexpr int kChangedMeanwhile = Id(MessageId::ChangedMeanwhile);
constexpr int kPartlyRewritten = Id(MessageId::PartlyRewritten);

int MessageForError(int error) {
    return SourceIO::MessageForErrno(error);
}

std::string DirectoryOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

SourceRewrite::SourceRewrite(FileLayer& files) : files_(files) {}

SourceRewrite::~SourceRewrite() {
    Abandon();
}

void SourceRewrite::Fail(int messageId) {
    if (error_ == 0) {
        error_ = messageId;
    }
}

void SourceRewrite::FailErrno(int error) {
    Fail(MessageForError(error));
}

int SourceRewrite::Begin(const std::string& path, const FileIdentity& expected, char* buffer,
                         std::size_t bufferSize) {
    Abandon();
    error_ = 0;
    kept_.clear();
    redundantSpares_.clear();
    removedSpares_.clear();
    heldSpares_.clear();
    expected_ = expected;
    buffer_ = buffer;
    bufferSize_ = bufferSize;
    position_ = written_ = inputSize_ = 0;
    active_ = true;

    // A link stays a link: the file it points to gets the new text, and the
    // temporary file goes beside that file so that the rename stays on its
    // file system.
    target_ = files_.RealPath(path.c_str());
    if (target_.empty()) {
        FailErrno(errno);
        Abandon();
        return error_;
    }
    std::string directory = DirectoryOf(target_);
    temporary_ = (directory == "/" ? std::string() : directory) + "/" + kTemporaryName;
    if (NameOf(target_) == kTemporaryName) {
        Fail(Id(MessageId::InvalidFile)); // removing a stale temporary file would remove the source
                                          // itself
        Abandon();
        return error_;
    }

    directoryFd_ = files_.Open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (directoryFd_ < 0) {
        FailErrno(errno);
        Abandon();
        return error_;
    }
    if (files_.Flock(directoryFd_, LOCK_EX | LOCK_NB) != 0) {
        Fail(errno == EWOULDBLOCK ? Id(MessageId::SharingViolation) : MessageForError(errno));
        Abandon();
        return error_;
    }

    // Opened for writing although it is only read, so that a file the user may
    // not change (or one on a read-only mount) is refused before anything is
    // written, rather than replaced through its directory.
    inputFd_ = files_.Open(target_.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0);
    if (inputFd_ < 0) {
        FailErrno(errno);
        Abandon();
        return error_;
    }
    if (files_.Fstat(inputFd_, &source_) != 0) {
        FailErrno(errno);
        Abandon();
        return error_;
    }
    if (!S_ISREG(source_.st_mode)) {
        Fail(Id(MessageId::InvalidFile));
        Abandon();
        return error_;
    }
    // A file without any write bit is read-only to its user, even to one whom
    // the system would let write it (root), as in a directory listing.
    if ((source_.st_mode & 0222) == 0) {
        Fail(Id(MessageId::AccessDenied));
        Abandon();
        return error_;
    }
    if (expected_.valid && !(FileIdentity::Of(source_) == expected_)) {
        Fail(kChangedMeanwhile);
        Abandon();
        return error_;
    }
    if (!expected_.valid) {
        expected_ = FileIdentity::Of(source_);
    }
    inputSize_ = source_.st_size;
    FindSpares();

    // Whatever has this name is left over from an interrupted rewrite; the name
    // goes (never the file another name may share) and a fresh file is made.
    if (files_.Unlink(temporary_.c_str()) != 0 && errno != ENOENT) {
        FailErrno(errno);
        Abandon();
        return error_;
    }
    outputFd_ = files_.Open(temporary_.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (outputFd_ < 0) {
        FailErrno(errno);
        Abandon();
        return error_;
    }
    temporaryExists_ = true;
    return 0;
}

bool SourceRewrite::WriteAll(const char* bytes, std::size_t count) {
    while (count > 0) {
        ssize_t n = files_.Write(outputFd_, bytes, count);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailErrno(errno);
            return false;
        }
        if (n == 0) {
            Fail(Id(MessageId::DiskFull));
            return false;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
        written_ += n;
    }
    return true;
}

void SourceRewrite::CopyThrough(std::int64_t count) {
    if (!active_ || error_ != 0 || count <= 0) {
        return;
    }
    std::int64_t end = std::min(position_ + count, inputSize_);
    std::int64_t at = position_;
    while (at < end) {
        std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(end - at, static_cast<std::int64_t>(bufferSize_)));
        ssize_t n = files_.PRead(inputFd_, buffer_, want, static_cast<off_t>(at));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailErrno(errno);
            return;
        }
        if (n == 0) {
            Fail(kChangedMeanwhile); // shorter than when it was opened
            return;
        }
        if (!WriteAll(buffer_, static_cast<std::size_t>(n))) {
            return;
        }
        at += n;
    }
    position_ += count;
}

void SourceRewrite::SkipInput(std::int64_t count) {
    if (active_ && count > 0) {
        position_ += count;
    }
}

void SourceRewrite::WriteOutput(const char* bytes, std::size_t count) {
    if (active_ && error_ == 0 && count > 0) {
        WriteAll(bytes, count);
    }
}

int SourceRewrite::Finish() {
    if (!active_) {
        return error_;
    }
    if (error_ == 0) {
        // Other names of the file must keep seeing it, so it is written in place.
        bool inPlace = source_.st_nlink > 1;
        error_ = inPlace ? RewriteInPlace() : ReplaceByRename();
        if (error_ == 0)
            RemoveRedundantSpares();
    }
    Abandon();
    return error_;
}

int SourceRewrite::ReplaceByRename() {
    struct stat made {};
    if (files_.Fstat(outputFd_, &made) != 0) {
        FailErrno(errno);
        return error_;
    }
    if (made.st_uid != source_.st_uid || made.st_gid != source_.st_gid) {
        // Only allowed to some; otherwise at least the group, else the file
        // becomes the user's own as with any editor that saves by renaming.
        if (files_.Fchown(outputFd_, source_.st_uid, source_.st_gid) != 0) {
            files_.Fchown(outputFd_, static_cast<uid_t>(-1), source_.st_gid);
        }
    }
    // After the owner: changing it may clear the set-id bits.
    if (files_.Fchmod(outputFd_, source_.st_mode & 07777) != 0) {
        FailErrno(errno);
        return error_;
    }
    // A new file without the source's ACL or labels would change who may
    // read it: where they cannot be carried over, the source keeps its inode
    // and is rewritten in place.
    if (!CopyExtendedAttributes())
        return RewriteInPlace();
    if (files_.Fsync(outputFd_) != 0) {
        FailErrno(errno);
        return error_;
    }
    int fd = outputFd_;
    outputFd_ = -1;
    if (files_.Close(fd) != 0) {
        FailErrno(errno);
        return error_;
    }
    struct stat now {};
    if (files_.Stat(target_.c_str(), &now) != 0) {
        FailErrno(errno);
        return error_;
    }
    if (!(FileIdentity::Of(now) == expected_)) {
        Fail(kChangedMeanwhile); // changed by another program while we copied it
        return error_;
    }
    if (files_.Rename(temporary_.c_str(), target_.c_str()) != 0) {
        FailErrno(errno);
        return error_;
    }
    temporaryExists_ = false;
    // The new name must survive a power cut too; the source is the new text
    // already, so a failure here is reported but nothing is undone.
    if (files_.Fsync(directoryFd_) != 0) {
        FailErrno(errno);
    }
    return error_;
}

int SourceRewrite::RewriteInPlace() {
    if (files_.Fsync(outputFd_) != 0) {
        FailErrno(errno);
        return error_;
    }
    struct stat now {};
    if (files_.Fstat(inputFd_, &now) != 0) {
        FailErrno(errno);
        return error_;
    }
    if (!(FileIdentity::Of(now) == expected_)) {
        Fail(kChangedMeanwhile);
        return error_;
    }
    // Room first, so that a full disk is found before the source is touched.
    if (written_ > inputSize_) {
        if (files_.Fallocate(inputFd_, static_cast<off_t>(written_)) != 0 && errno != EOPNOTSUPP &&
            errno != ENOSYS) {
            FailErrno(errno);
        }
        // Reserving room changes no byte, but moves the modification time: put
        // back, it still tells that the source was not written after the
        // spare copy was (how the next rewrite knows that copy is not needed),
        // and a failure from here on leaves the version that was read.
        files_.SetModificationTime(inputFd_, now.st_mtim);
    }
    // From here on the source may be partly new until it is flushed: the
    // complete copy gets a second name first, which no later rewrite takes for
    // a stale temporary file, not even after a crash.
    const std::string spare = error_ == 0 ? LinkSpareCopy() : std::string();
    std::int64_t at = 0;
    bool touched = false;
    while (at < written_ && error_ == 0) {
        std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(written_ - at, static_cast<std::int64_t>(bufferSize_)));
        ssize_t n = files_.PRead(outputFd_, buffer_, want, static_cast<off_t>(at));
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            n < 0 ? FailErrno(errno) : Fail(Id(MessageId::HardIoError));
            break;
        }
        std::int64_t done = 0;
        while (done < n) {
            ssize_t w = files_.PWrite(inputFd_, buffer_ + done, static_cast<std::size_t>(n - done),
                                      static_cast<off_t>(at + done));
            if (w < 0 && errno == EINTR) {
                continue;
            }
            if (w <= 0) {
                w < 0 ? FailErrno(errno) : Fail(Id(MessageId::DiskFull));
                break;
            }
            touched = true;
            done += w;
        }
        at += done;
    }
    if (error_ == 0 && files_.Ftruncate(inputFd_, static_cast<off_t>(written_)) != 0) {
        touched = true;
        FailErrno(errno);
    }
    if (error_ == 0 && files_.Fsync(inputFd_) != 0) {
        touched = true;
        FailErrno(errno);
    }
    if (error_ != 0 && touched) {
        // The source may be partly new: the complete new text is kept.
        error_ = kPartlyRewritten;
        if (spare.empty()) {
            kept_ = temporary_;
            temporaryExists_ = false;
        } else {
            kept_ = spare; // the temporary name goes with Abandon
        }
        return error_;
    }
    if (!spare.empty()) {
        files_.Unlink(spare.c_str());
    }
    if (error_ != 0) {
        return error_;
    }
    int fd = outputFd_;
    outputFd_ = -1;
    files_.Close(fd);
    if (files_.Unlink(temporary_.c_str()) == 0) {
        temporaryExists_ = false;
        files_.Fsync(directoryFd_);
    }
    return error_;
}

bool SourceRewrite::CopyExtendedAttributes() {
    std::vector<char> names;
    for (;;) {
        const ssize_t size = files_.ListXattrs(inputFd_, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP; // a file system without them has none to lose
        if (size == 0)
            return true;
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = files_.ListXattrs(inputFd_, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) // ERANGE: one was added meanwhile
            return false;
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const auto end =
            std::find(names.begin() + static_cast<std::ptrdiff_t>(at), names.end(), '\0');
        const std::string name(names.begin() + static_cast<std::ptrdiff_t>(at), end);
        at = static_cast<std::size_t>(end - names.begin()) + 1;
        if (name.empty())
            continue;
        ssize_t size = files_.GetXattr(inputFd_, name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<std::size_t>(size));
        size = files_.GetXattr(inputFd_, name.c_str(), value.data(), value.size());
        if (size < 0 || files_.SetXattr(outputFd_, name.c_str(), value.data(),
                                        static_cast<std::size_t>(size)) != 0)
            return false;
    }
    return true;
}

std::string SourceRewrite::LinkSpareCopy() {
    for (int n = 0; n < 100; ++n) {
        std::string name = target_ + ".~KORDEL~" + (n == 0 ? std::string() : std::to_string(n));
        if (files_.Link(temporary_.c_str(), name.c_str()) == 0) {
            files_.Fsync(directoryFd_);
            return name;
        }
        if (errno != EEXIST) {
            break; // no second name here: the temporary file is kept instead
        }
    }
    return {};
}

void SourceRewrite::FindSpares() {
    const std::string directory = DirectoryOf(target_);
    const std::string prefix = NameOf(target_) + ".~KORDEL~";
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return; // none found: nothing is removed
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string number = name.substr(prefix.size());
        if (number.size() <= 2 && number.find_first_not_of("0123456789") == std::string::npos &&
            (number.empty() || number[0] != '0'))
            names.push_back((directory == "/" ? std::string() : directory) + "/" + name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const int fd = files_.Open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0);
        if (fd < 0)
            continue;
        struct stat st {};
        bool redundant = false;
        if (files_.Fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            // Written before the source last was: the rewrite that made it
            // never reached the source, which is complete. Otherwise only
            // the same bytes show that the source lacks nothing of it.
            const auto& made = st.st_mtim;
            const auto& source = source_.st_mtim;
            redundant = source.tv_sec < made.tv_sec ||
                        (source.tv_sec == made.tv_sec && source.tv_nsec < made.tv_nsec) ||
                        SameContent(fd, st);
        }
        files_.Close(fd);
        (redundant ? redundantSpares_ : heldSpares_).push_back(name);
    }
}

bool SourceRewrite::SameContent(int fd, const struct stat& st) {
    if (st.st_size != source_.st_size)
        return false;
    std::vector<char> other(bufferSize_ / 2 > 0 ? bufferSize_ / 2 : 1);
    const std::size_t half = other.size();
    for (std::int64_t at = 0; at < source_.st_size;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::int64_t>(source_.st_size - at, half));
        const ssize_t a = files_.PRead(inputFd_, buffer_, want, static_cast<off_t>(at));
        const ssize_t b = files_.PRead(fd, other.data(), want, static_cast<off_t>(at));
        if (a <= 0 || a != b ||
            std::memcmp(buffer_, other.data(), static_cast<std::size_t>(a)) != 0)
            return false;
        at += a;
    }
    return true;
}

void SourceRewrite::RemoveRedundantSpares() {
    for (const std::string& name : redundantSpares_) {
        if (files_.Unlink(name.c_str()) == 0)
            removedSpares_.push_back(name);
        else
            heldSpares_.push_back(name);
    }
    if (!removedSpares_.empty())
        files_.Fsync(directoryFd_);
}

void SourceRewrite::CloseAll() {
    if (outputFd_ >= 0) {
        files_.Close(outputFd_);
        outputFd_ = -1;
    }
    if (inputFd_ >= 0) {
        files_.Close(inputFd_);
        inputFd_ = -1;
    }
    if (directoryFd_ >= 0) {
        files_.Close(directoryFd_); // drops the lock
        directoryFd_ = -1;
    }
}

void SourceRewrite::Abandon() {
    if (outputFd_ >= 0) {
        files_.Close(outputFd_);
        outputFd_ = -1;
    }
    if (temporaryExists_) {
        files_.Unlink(temporary_.c_str());
        temporaryExists_ = false;
    }
    CloseAll();
    active_ = false;
    buffer_ = nullptr;
}

} // namespace marlinde
