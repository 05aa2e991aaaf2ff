/*
 * Copies the stat fields that together tell one version of a file from another.
 */
#include "engine/FileIdentity.h"

#include <sys/stat.h>

namespace marlinde {

FileIdentity FileIdentity::Of(const struct stat& st) {
    FileIdentity id;
    // Keeps a default-constructed identity, all zeros, unequal to any built here.
    id.valid = true;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    id.size = static_cast<std::int64_t>(st.st_size);
    id.mtimeSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    id.mtimeNanoseconds = static_cast<std::int32_t>(st.st_mtim.tv_nsec);
    return id;
}

} // namespace marlinde
