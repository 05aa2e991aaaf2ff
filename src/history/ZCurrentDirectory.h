#pragma once

#include <string>

namespace marlinde {

class FileSettings;
class TelltaleFileLayer;
class ZTelltale;

// The one current directory: its path (case kept, no trailing "/", the root is
// "/"), whether it can be written (not on a read-only mount, and this user may
// create files in it), its tab setting,
// and whether its telltale file and fallback copy exist as of the last
// refresh. Every Set loads the directory's telltale.
class ZCurrentDirectory {
public:
    ZCurrentDirectory(FileSettings& settings, TelltaleFileLayer& files);

    // The telltale loaded by every Set (not owned).
    void AttachTelltale(ZTelltale* telltale) { telltale_ = telltale; }
    // The file operations used here and by the telltale (not owned).
    void SetFileLayer(TelltaleFileLayer& files) { files_ = &files; }
    TelltaleFileLayer& files() { return *files_; }

    // Makes `path` current: flags, tab setting, existence, the telltale
    // loaded, and CurDir written to the profile (unless RememberInProfile
    // was turned off). Gives the telltale load's result: 0, or the message
    // id of a load given up.
    int Set(const std::string& path);
    // The same with the telltale `loaded` read a moment ago (of this
    // directory, by a telltale of its own) adopted instead of read again.
    int Set(const std::string& path, ZTelltale& loaded);
    // Off for the command line: a batch run leaves the windows' last
    // directory as it was, and writes no profile per directory it visits.
    void RememberInProfile(bool on) { rememberInProfile_ = on; }
    // The path; when none is current yet, first makes current the profile's
    // CurDir, or the working directory when that is empty or cannot be read.
    const std::string& Get();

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
    void SetTabSetting(int tab) { tabSetting_ = tab; }

    // A path as held: trailing slashes dropped, "/" for the root.
    static std::string Normalize(const std::string& path);

private:
    int SetAndLoad(const std::string& path, ZTelltale* read);

    FileSettings& settings_;
    TelltaleFileLayer* files_;
    ZTelltale* telltale_ = nullptr;
    std::string path_;
    bool writable_ = false;
    bool telltaleExists_ = false;
    bool autosaveExists_ = false;
    int tabSetting_ = 4;
    bool rememberInProfile_ = true;
};

} // namespace marlinde
