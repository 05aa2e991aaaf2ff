#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marlinde {

// Attributes of a directory entry, as the directory search's mask names them.
// Here: hidden = a name beginning with "."; read-only = no write permission
// (or no write bit at all);
// system = neither a regular file nor a directory (device, pipe, socket);
// archive = every regular file.
enum FileAttribute : unsigned {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrAll = 0x37,
};

// The name entry of a directory file: its 8 + 3 key (bit 7 of both first bytes
// set for a file, so directories sort first), name length and last-write time,
// and the real name the user sees. The first 24 bytes of every telltale record
// have this layout.
class ZFileEntry {
public:
    static constexpr std::size_t kEncodedSize = 24;
    static constexpr uint8_t kFileBit = 0x80;

    std::array<uint8_t, 8> name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    std::array<uint8_t, 3> ext{0, 0, 0};
    uint8_t nameLength = 0;
    uint32_t time = 0;
    // As listed; empty for an entry made from a key alone (a telltale record).
    std::string realName;

    // The entry of a real name: its key made from the name alone.
    static ZFileEntry FromName(std::string_view realName, bool isFile, uint32_t time);
    // An entry from key parts (lower case, at most 8 and 3 characters).
    static ZFileEntry FromKey(std::string_view base, std::string_view extension, bool isFile,
                              uint32_t time);
    // "????????" with the given extension and time 0: any file of that extension.
    static ZFileEntry AnyWithExtension(std::string_view extension);

    bool IsFile() const { return (name[0] & kFileBit) != 0; }
    // What the user sees: the real name, or the key's text when there is none.
    std::string Text() const;
    // The same without a copy: the real name itself, or the key's text built
    // in `scratch`.
    std::string_view TextView(std::string& scratch) const {
        if (!realName.empty())
            return realName;
        scratch = KeyText();
        return scratch;
    }
    // The key as text: name, then a period and the extension when it has one,
    // bit 7 removed ("readme.txt", "readme").
    std::string KeyText() const;
    // The 11 key bytes, name then extension.
    std::array<uint8_t, 11> Key() const;
    void SetKey(const uint8_t* key11);

    // The 24-byte form; the two link words are written as zero and ignored
    // when read.
    void Encode(uint8_t* out) const;
    static ZFileEntry Decode(const uint8_t* in);

    // Key orders, unsigned bytes: name order (name, then extension) and
    // extension order (extension, then name).
    static int CompareNameOrder(const ZFileEntry& a, const ZFileEntry& b);
    static int CompareExtensionOrder(const ZFileEntry& a, const ZFileEntry& b);
    // List orders: directories first, then by real name without regard to case
    // (extension order: by the real extension first).
    static bool ListBefore(const ZFileEntry& a, const ZFileEntry& b, bool byExtension);

    // Searches `directory` and appends an entry for each name whose attributes
    // all lie in `mask`; "." and ".." are always skipped. Gives 0 or a message
    // id when the directory cannot be read.
    static int SearchDirectory(const std::string& directory, unsigned mask,
                               std::vector<ZFileEntry>& out);
    // The entry SearchDirectory would list for `name` alone, without listing
    // the rest: 0 and `out` set, NotFound when there is no such name or its
    // attributes are not all in `mask`, or the message id of a directory that
    // cannot be read.
    static int FindInDirectory(const std::string& directory, std::string_view name, unsigned mask,
                               ZFileEntry& out);

private:
    // The entry of `name` in the open directory when its attributes all lie
    // in `mask`.
    static bool Listed(int dirFd, const char* name, unsigned mask, ZFileEntry& out);
};

} // namespace marlinde
