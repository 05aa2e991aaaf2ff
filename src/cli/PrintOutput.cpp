/*
 * Finds out whether writing a PDF would overwrite something the print run itself reads or keeps,
 * by comparing the output's directory and name with the schedule.
 */
#include "cli/PrintOutput.h"

#include "engine/ZSourceFile.h"
#include "overview/ZSchedule.h"

#include <sys/stat.h>

#include <filesystem>

namespace marlinde {

namespace {

// Compares device and inode rather than path text, so "src", "./src" and a link to it all match; a
// path that cannot be read matches nothing.
bool SameDirectory(const std::string& a, const struct stat& b) {
    struct stat st;
    return ::stat(a.c_str(), &st) == 0 && st.st_dev == b.st_dev && st.st_ino == b.st_ino;
}

} // namespace

std::string InputReplacedBy(const ZSchedule& schedule, const std::string& output) {
    const std::filesystem::path path(output);
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        return {};
    // A bare "x.pdf" has no parent part and lands in the current directory.
    const std::string parent = path.has_parent_path() ? path.parent_path().string() : ".";
    struct stat directory;
    if (::stat(parent.c_str(), &directory) != 0)
        return {}; // nothing can be written there either
    for (const auto& dir : schedule.Directories()) {
        if (!SameDirectory(dir->path, directory))
            continue;
        const std::string shown = (std::filesystem::path(dir->path) / name).string();
        // These names count in a scheduled directory without a look at whether the file exists.
        if (name == "marlinde.tta" || name == "autosave.tta")
            return shown;
        for (const auto& file : dir->files)
            if ((file->source ? file->source->Name() : file->entry.realName) == name)
                return shown;
    }
    return {};
}

} // namespace marlinde
