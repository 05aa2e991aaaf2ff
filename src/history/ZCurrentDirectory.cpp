/*
 * Keeps the working directory's path together with the facts worked out from it. Both forms of
 * Set, and Get while no path is held, go through SetAndLoad, which stores the cleaned path first
 * and derives the write flag, tab setting and existence flags from it. The attached telltale loads
 * last, because it reads the path and the existence flag back from this object.
 */
#include "history/ZCurrentDirectory.h"

#include "app/FileSettings.h"
#include "app/Profile.h"
#include "history/DirectoryTab.h"
#include "history/TelltaleFileLayer.h"
#include "history/ZTelltale.h"

#include <cerrno>
#include <dirent.h>
#include <unistd.h>
#include <vector>

namespace marlinde {

namespace {

constexpr const char* kAttributes = "Attributes";

bool Readable(const std::string& path) {
    if (path.empty() || path[0] != '/')
        return false;
    // Opening is the test: it fails alike for a missing path, a plain file and a directory this
    // user may not read.
    DIR* d = ::opendir(path.c_str());
    if (!d)
        return false;
    ::closedir(d);
    return true;
}

std::string WorkingDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()))
            return buffer.data();
        // ERANGE means the path did not fit, so the buffer doubles from 4096 up to 2 MiB; after
        // that, or on another error, the root stands in.
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return "/";
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

ZCurrentDirectory::ZCurrentDirectory(FileSettings& settings, TelltaleFileLayer& files)
    : settings_(settings), files_(&files) {}

std::string ZCurrentDirectory::Normalize(const std::string& path) {
    std::string p = path;
    // The size test keeps the root: "//" becomes "/", "/a//" becomes "/a", and an empty path stays
    // empty.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string ZCurrentDirectory::Join(const std::string& name) const {
    if (path_.empty() || path_.back() == '/')
        return path_ + name;
    return path_ + "/" + name;
}

void ZCurrentDirectory::RefreshExistence() {
    telltaleExists_ = files_->Exists(TelltalePath());
    autosaveExists_ = files_->Exists(AutosavePath());
}

int ZCurrentDirectory::Set(const std::string& path) {
    return SetAndLoad(path, nullptr);
}

int ZCurrentDirectory::Set(const std::string& path, ZTelltale& loaded) {
    return SetAndLoad(path, &loaded);
}

int ZCurrentDirectory::SetAndLoad(const std::string& path, ZTelltale* read) {
    path_ = Normalize(path.empty() || path[0] == '/' ? path : WorkingDirectory() + "/" + path);
    // A directory this user may not write in can no more hold a telltale than
    // a read-only medium can.
    writable_ = !files_->IsReadOnlyMount(path_) && files_->MayCreateFiles(path_);
    tabSetting_ = DirectoryTab(settings_, path_);
    RefreshExistence();
    // A failed load does not undo the change: the new path stays current and the caller gets the
    // message id.
    const int loaded = !telltale_ ? 0 : read ? telltale_->Adopt(*read) : telltale_->Load();
    if (rememberInProfile_)
        settings_.profile().WriteString(kAttributes, "CurDir", path_);
    return loaded;
}

const std::string& ZCurrentDirectory::Get() {
    if (path_.empty()) {
        std::string p = settings_.profile().GetString(kAttributes, "CurDir");
        if (!Readable(p))
            p = WorkingDirectory();
        Set(p);
    }
    return path_;
}

} // namespace marlinde
