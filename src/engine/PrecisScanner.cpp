/*
 * Makes a text of a binary's printable strings and has the file read that text in its place.
 * beginScan drops an earlier temporary file, writes a new one through WritePrecis while the binary
 * is still the open input, and only then switches the input over. A failure ends in beginStatus_
 * and the temporary file is removed.
 */
#include "engine/PrecisScanner.h"

#include "app/MessageId.h"
#include "engine/PaginationContext.h"
#include "engine/PrecisRuns.h"
#include "engine/ZSourceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace marlinde {

namespace {

constexpr std::size_t kOutputBuffer = 4096;

// Writes all of `text`; 0 or the errno of the failure.
int WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

std::string TemporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    std::string path = dir != nullptr && dir[0] != '\0' ? dir : "/tmp";
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    // The caller adds its own slash, so "/tmp/" gives "/tmp" and "/" gives an empty text, not a
    // path with two slashes.
    return path == "/" ? std::string() : path;
}

} // namespace

PrecisScanner::PrecisScanner(ZSourceFile& owner, ScanState& state) : ListingScanner(owner, state) {}

PrecisScanner::~PrecisScanner() {
    // Reaches the reader through owner_, so the owner and its context must still exist here.
    RemoveTemporary();
}

bool PrecisScanner::canUpdate() const {
    return false;
}
bool PrecisScanner::isEditable() const {
    return false;
}
std::string PrecisScanner::printName() const {
    return displayName_ + " precis";
}

void PrecisScanner::RemoveTemporary() {
    if (tempPath_.empty()) {
        return;
    }
    // The reader is shared, so the input is closed only when it is this scanner's own file; the
    // alternate path, too, is cleared only while it names that file.
    SourceIO& io = owner_.Context().sourceIO;
    if (io.InputOpen() && io.InputName() == tempPath_) {
        io.CloseInput();
    }
    ::unlink(tempPath_.c_str());
    if (owner_.AlternateInputPath() == tempPath_) {
        owner_.SetAlternateInputPath(std::string());
    }
    tempPath_.clear();
}

void PrecisScanner::beginScan() {
    RemoveTemporary();
    std::string name = TemporaryDirectory() + "/PGRXXXXXX";
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    int fd = ::mkstemp(path.data());
    if (fd < 0) {
        beginStatus_ = SourceIO::MessageForErrno(errno);
        return;
    }
    tempPath_ = path.data();
    int result = WritePrecis(fd);
    // close can report a write that failed late, but an earlier error stays the one returned.
    if (::close(fd) != 0 && result == 0) {
        result = SourceIO::MessageForErrno(errno);
    }
    if (result == 0) {
        owner_.SetAlternateInputPath(tempPath_);
        result = owner_.Context().sourceIO.OpenInput(tempPath_);
    }
    if (result != 0) {
        RemoveTemporary(); // nothing half-made is left behind
        beginStatus_ = result;
    }
}

int PrecisScanner::WritePrecis(int out) {
    SourceIO& io = owner_.Context().sourceIO;
    char* buffer = io.Buffer();
    std::int64_t size = io.InputSize();
    PrecisRuns runs;
    std::string text;
    // Fewer than 4096 bytes wait here before a chunk, and the chunk adds at most its own size,
    // four held bytes and one extra tab, so the text never outgrows this reserve.
    text.reserve(kOutputBuffer + SourceIO::kChunkSize + 8);
    for (std::int64_t position = 0; position < size;) {
        int n = static_cast<int>(std::min<std::int64_t>(size - position, SourceIO::kChunkSize));
        int got = io.Read(buffer, n, position);
        if (got < 0) {
            return Id(MessageId::HardIoError);
        }
        if (got == 0) {
            break; // the file shrank while being read
        }
        got = std::min(got, n); // never the line end added to a short last read
        runs.feed(reinterpret_cast<const unsigned char*>(buffer), static_cast<std::size_t>(got),
                  text);
        if (text.size() >= kOutputBuffer) {
            if (int error = WriteAll(out, text)) {
                return SourceIO::MessageForErrno(error);
            }
            text.clear();
        }
        position += got;
    }
    // Sends what stayed below the buffer size. A last run shorter than five bytes is still held in
    // `runs` and is dropped.
    if (int error = WriteAll(out, text)) {
        return SourceIO::MessageForErrno(error);
    }
    return 0;
}

} // namespace marlinde
