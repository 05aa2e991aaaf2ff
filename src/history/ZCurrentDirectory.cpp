#include "history/ZCurrentDirectory.h"

#include "history/TelltaleFileLayer.h"
#include "history/ZTelltale.h"

namespace marlinde {

ZCurrentDirectory::ZCurrentDirectory(TelltaleFileLayer& files) : files_(files) {}

std::string ZCurrentDirectory::Normalize(const std::string& path) {
    std::string p = path;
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
    telltaleExists_ = files_.Exists(TelltalePath());
    autosaveExists_ = files_.Exists(AutosavePath());
}

void ZCurrentDirectory::Set(const std::string& path) {
    path_ = Normalize(path);
    writable_ = !files_.IsReadOnlyMount(path_);
    RefreshExistence();
    if (telltale_)
        telltale_->Load();
}

} // namespace marlinde
