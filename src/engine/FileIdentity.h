#pragma once

#include <cstdint>

struct stat;

namespace marlinde {

// What tells one version of a file from another without reading it: the same
// name may come to stand for another file (a rename over it) or its content
// may be rewritten in place (size and modification time change).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeSeconds = 0;
    std::int32_t mtimeNanoseconds = 0; // below 10^9; with `valid`, no padding
    bool valid = false;

    static FileIdentity Of(const struct stat& st);
    bool operator==(const FileIdentity&) const = default;
};

} // namespace marlinde
