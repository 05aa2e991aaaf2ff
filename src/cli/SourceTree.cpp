/*
 * Sorts the directories below a root into those a batch run takes and those it skips.
 * CollectSourceTree enters the root without a test, then Walk adds to the same SourceTree at every
 * level and goes down only into directories it has taken. Subdirectories closes its handle before
 * Walk goes deeper, so depth costs no open descriptors.
 */
#include "cli/SourceTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace marlinde {

namespace {

// Keeps the root directory from giving a double slash: "/" and "usr" make "/usr".
std::string Join(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// The names of the real subdirectories of `dir`, sorted; an unreadable
// directory gives none (the caller already knows it can be read).
std::vector<std::string> Subdirectories(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st;
        // Without following links, a link to a directory is seen as a link and fails S_ISDIR. An
        // entry that vanished since it was read is passed over.
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
            names.push_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

void Walk(const std::string& dir, SourceTree& tree) {
    for (const std::string& name : Subdirectories(dir)) {
        const std::string path = Join(dir, name);
        if (name.front() == '.') {
            tree.skipped.push_back({path, true, 0});
            continue;
        }
        if (::access(path.c_str(), R_OK | W_OK | X_OK) != 0) {
            tree.skipped.push_back({path, false, errno});
            continue;
        }
        tree.directories.push_back(path);
        Walk(path, tree);
    }
}

} // namespace

SourceTree CollectSourceTree(const std::string& root) {
    SourceTree tree;
    tree.directories.push_back(root);
    Walk(root, tree);
    return tree;
}

} // namespace marlinde
