/*
 * Turns real file names into fixed 11-byte keys and back into text, and lists directories as such
 * entries. SearchDirectory and FindInDirectory both pass each name to Listed, which derives
 * attributes from the file's status, tests them against the mask and builds the entry through
 * FromName and FromKey. Encode and Decode move an entry to and from the head of a telltale record,
 * which carries the key but not the real name. The file bit in both first key bytes must therefore
 * be masked off wherever a key becomes text.
 */
#include "history/ZFileEntry.h"

#include "app/MessageId.h"
#include "app/Messages.h"
#include "app/ShortNameKey.h"
#include "history/TelltaleImage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marlinde {

namespace {

// Only ASCII letters change, whatever the locale, so the bytes of a UTF-8 sequence pass through
// unaltered.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes compare as unsigned, so those above 127 sort after ASCII; when one name begins the other,
// the shorter comes first.
int CompareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(Lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(Lower(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The real extension for extension order: after the last period, unless that
// period begins the name.
std::string_view RealExtension(std::string_view name) {
    // "a.tar.gz" gives "gz"; ".profile" and "name." both give an empty extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    return name.substr(dot + 1);
}

// Clamps instead of wrapping: a time before 1970 becomes 0, and one too large for 32 bits becomes
// the highest value.
uint32_t Seconds(time_t t) {
    if (t < 0)
        return 0;
    if (static_cast<unsigned long long>(t) > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    return static_cast<uint32_t>(t);
}

} // namespace

// Unused name bytes keep their blanks and unused extension bytes their zeros from the member
// defaults. The file bit goes on after the letters are copied: "readme" and "txt" for a file give
// first bytes 0xF2 and 0xF4 and a nameLength of 6.
ZFileEntry ZFileEntry::FromKey(std::string_view base, std::string_view extension, bool isFile,
                               uint32_t time) {
    ZFileEntry e;
    const std::size_t n = std::min<std::size_t>(base.size(), 8);
    for (std::size_t i = 0; i < n; ++i)
        e.name[i] = static_cast<uint8_t>(Lower(base[i]));
    for (std::size_t i = 0; i < std::min<std::size_t>(extension.size(), 3); ++i)
        e.ext[i] = static_cast<uint8_t>(Lower(extension[i]));
    e.nameLength = static_cast<uint8_t>(n);
    if (isFile) {
        e.name[0] |= kFileBit;
        e.ext[0] |= kFileBit;
    }
    e.time = time;
    return e;
}

ZFileEntry ZFileEntry::FromName(std::string_view realName, bool isFile, uint32_t time) {
    const ShortNameKey key = ShortNameKeyOf(realName);
    ZFileEntry e = FromKey(key.name, key.ext, isFile, time);
    e.realName = std::string(realName);
    return e;
}

ZFileEntry ZFileEntry::AnyWithExtension(std::string_view extension) {
    return FromKey("????????", extension, false, 0);
}

std::string ZFileEntry::KeyText() const {
    std::string text;
    // Decode takes nameLength from the record as it stands, so a value above 8 must be capped
    // before it indexes the name.
    const std::size_t n = std::min<std::size_t>(nameLength, 8);
    for (std::size_t i = 0; i < n; ++i)
        text.push_back(static_cast<char>(i == 0 ? name[i] & ~kFileBit : name[i]));
    // A file without an extension holds 0x80 here, not 0, so the bit must go before the test for
    // an empty extension.
    const uint8_t first = ext[0] & ~kFileBit;
    if (first != 0) {
        text.push_back('.');
        text.push_back(static_cast<char>(first));
        for (std::size_t i = 1; i < 3 && ext[i] != 0; ++i)
            text.push_back(static_cast<char>(ext[i]));
    }
    return text;
}

std::string ZFileEntry::Text() const {
    return realName.empty() ? KeyText() : realName;
}

std::array<uint8_t, 11> ZFileEntry::Key() const {
    std::array<uint8_t, 11> key;
    std::copy(name.begin(), name.end(), key.begin());
    std::copy(ext.begin(), ext.end(), key.begin() + 8);
    return key;
}

// The length is not part of the key: nameLength keeps its old value and must be set separately for
// KeyText to be right.
void ZFileEntry::SetKey(const uint8_t* key11) {
    std::copy(key11, key11 + 8, name.begin());
    std::copy(key11 + 8, key11 + 11, ext.begin());
}

// The caller provides 24 bytes: 0 to 7 zero, 8 to 18 the key, 19 the name length, 20 to 23 the
// time.
void ZFileEntry::Encode(uint8_t* out) const {
    std::memset(out, 0, 8);
    std::copy(name.begin(), name.end(), out + 8);
    std::copy(ext.begin(), ext.end(), out + 16);
    out[19] = nameLength;
    telltale::Put32(out + 20, time);
}

// realName stays empty, so Text and TextView fall back on the key's text.
ZFileEntry ZFileEntry::Decode(const uint8_t* in) {
    ZFileEntry e;
    e.SetKey(in + 8);
    e.nameLength = in[19];
    e.time = telltale::Get32(in + 20);
    return e;
}

// Uses the comparison that telltale records are merged by, so entries and records agree on order.
int ZFileEntry::CompareNameOrder(const ZFileEntry& a, const ZFileEntry& b) {
    const auto ka = a.Key();
    const auto kb = b.Key();
    return telltale::CompareKeys(ka.data(), kb.data());
}

// memcmp compares unsigned bytes, so a file with no extension (first byte 0x80) sorts after a
// directory whose extension begins with an ASCII letter.
int ZFileEntry::CompareExtensionOrder(const ZFileEntry& a, const ZFileEntry& b) {
    if (int c = std::memcmp(a.ext.data(), b.ext.data(), 3))
        return c;
    return std::memcmp(a.name.data(), b.name.data(), 8);
}

bool ZFileEntry::ListBefore(const ZFileEntry& a, const ZFileEntry& b, bool byExtension) {
    if (a.IsFile() != b.IsFile())
        return !a.IsFile();
    // These must outlive the views below, which may point into them when an entry has no real
    // name.
    std::string scratchA, scratchB;
    const std::string_view ta = a.TextView(scratchA);
    const std::string_view tb = b.TextView(scratchB);
    // Equal extensions fall through to the comparison of whole names.
    if (byExtension) {
        if (int c = CompareNoCase(RealExtension(ta), RealExtension(tb)))
            return c < 0;
    }
    if (int c = CompareNoCase(ta, tb))
        return c < 0;
    return ta < tb; // names differing only in case: a fixed order all the same
}

bool ZFileEntry::Listed(int dirFd, const char* name, unsigned mask, ZFileEntry& out) {
    const std::string_view nm(name);
    struct stat st;
    // Links are followed; a dangling one names nothing that can be listed.
    if (::fstatat(dirFd, name, &st, 0) != 0)
        return false;
    unsigned attributes = 0;
    const bool isDirectory = S_ISDIR(st.st_mode);
    if (isDirectory)
        attributes |= kAttrDirectory;
    else if (S_ISREG(st.st_mode))
        attributes |= kAttrArchive;
    else
        attributes |= kAttrSystem;
    if (nm[0] == '.')
        attributes |= kAttrHidden;
    // No write bit at all reads as read-only even to a user who could write
    // anyway (root), as in a listing.
    // (Asked only when it can matter: the check costs a call per name.)
    if ((mask & kAttrReadOnly) == 0 &&
        ((st.st_mode & 0222) == 0 || ::faccessat(dirFd, name, W_OK, AT_EACCESS) != 0))
        attributes |= kAttrReadOnly;
    // One attribute outside the mask is enough to refuse. With mask 0x21 a plain file (0x20)
    // passes, while a hidden one (0x22) leaves 0x02 and a directory (0x10) leaves 0x10. On refusal
    // `out` is untouched.
    if ((attributes & ~mask) != 0)
        return false;
    out = FromName(nm, !isDirectory, Seconds(st.st_mtime));
    return true;
}

int ZFileEntry::FindInDirectory(const std::string& directory, std::string_view name, unsigned mask,
                                ZFileEntry& out) {
    // Opened for reading, as a listing would be: a directory that cannot be
    // listed gives the same message as SearchDirectory.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return MessageForErrno(errno);
    const std::string nm(name);
    // A slash would let the lookup leave this directory, and a zero byte would cut the name short
    // at c_str(), finding "a" for "a\0b". A listing yields neither.
    const bool found = !nm.empty() && nm != "." && nm != ".." &&
                       nm.find('/') == std::string::npos && nm.find('\0') == std::string::npos &&
                       Listed(dirFd, nm.c_str(), mask, out);
    ::close(dirFd);
    return found ? 0 : Id(MessageId::NotFound);
}

int ZFileEntry::SearchDirectory(const std::string& directory, unsigned mask,
                                std::vector<ZFileEntry>& out) {
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return MessageForErrno(errno);
    // On success the stream owns dirFd, so closedir closes both; the descriptor stays usable for
    // Listed until then.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(dirFd);
        return MessageForErrno(error);
    }
    while (const dirent* d = ::readdir(dir)) {
        const std::string_view nm(d->d_name);
        if (nm == "." || nm == "..")
            continue;
        ZFileEntry entry;
        // FromName copies the name, which matters because the next readdir may overwrite d_name.
        // Entries are appended in the order the directory gives them, so sorting is left to the
        // caller.
        if (Listed(dirFd, d->d_name, mask, entry))
            out.push_back(std::move(entry));
    }
    ::closedir(dir);
    return 0;
}

} // namespace marlinde
