#pragma once

#include <string>
#include <vector>

namespace marlinde {

// The directories of a tree that a recursive batch run takes, and those it
// leaves out.
struct SourceTree {
    struct Skipped {
        std::string path;
        bool hidden = false; // a hidden directory (its name begins with ".")
        int error = 0;       // else the errno that keeps it out (EACCES, ...)
    };
    std::vector<std::string> directories; // the root first, then in name order
    std::vector<Skipped> skipped;
};

// Walks the tree below `root` (an absolute path, itself always taken): every
// directory in name order, depth first, so that a directory comes before the
// directories under it. Left out: hidden directories, those the user cannot
// read, enter or write (their telltale file could not be kept), with all they
// hold; symbolic links to directories are not followed, so no tree is walked
// twice and no loop is met.
SourceTree CollectSourceTree(const std::string& root);

} // namespace marlinde
