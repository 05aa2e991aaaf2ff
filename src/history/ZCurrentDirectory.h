#pragma once

#include <string>

namespace marlinde {

class TelltaleFileLayer;
class ZTelltale;

// The one current directory: its path (case kept, no trailing "/", the root is
// "/"), whether it can be written (not on a read-only mount), and whether its
// telltale file and fallback copy exist as of the last refresh.
class ZCurrentDirectory {
public:
    explicit ZCurrentDirectory(TelltaleFileLayer& files);

    // The telltale loaded by every Set (not owned).
    void AttachTelltale(ZTelltale* telltale) { telltale_ = telltale; }

    // Makes `path` current: flags, existence, and the telltale loaded.
    void Set(const std::string& path);

    const std::string& Path() const { return path_; }
    std::string TelltalePath() const { return Join("marlinde.tta"); }
    std::string AutosavePath() const { return Join("autosave.tta"); }
    // A file of this directory.
    std::string Join(const std::string& name) const;

    void RefreshExistence();
    bool IsWritable() const { return writable_; }
    bool IsRoot() const { return path_ == "/"; }
    bool TelltaleExists() const { return telltaleExists_; }
    bool AutosaveExists() const { return autosaveExists_; }
    int TabSetting() const { return tabSetting_; }

    TelltaleFileLayer& files() { return files_; }

    // A path as held: trailing slashes dropped, "/" for the root.
    static std::string Normalize(const std::string& path);

private:
    TelltaleFileLayer& files_;
    ZTelltale* telltale_ = nullptr;
    std::string path_;
    bool writable_ = false;
    bool telltaleExists_ = false;
    bool autosaveExists_ = false;
    int tabSetting_ = 4;
};

} // namespace marlinde
