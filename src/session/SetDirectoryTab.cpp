#include "session/SetDirectoryTab.h"

#include "history/DirectoryTab.h"
#include "history/ZCurrentDirectory.h"
#include "session/ZApp.h"

#include <string>

namespace marlinde {

namespace {
constexpr const char* kPaths = "Paths";
} // namespace

bool SetDirectoryTab(ZApp& app, std::string_view path, int tab) {
    const std::string p = ZCurrentDirectory::Normalize(std::string(path));
    // A key holding a line break or "=" would come back as another entry.
    if (p.empty() || p.find_first_of("=\r\n") != std::string::npos)
        return false;
    if (!app.WriteProfileInt(kPaths, p, tab))
        return false;
    ZCurrentDirectory& current = app.currentDirectory();
    if (!current.Path().empty() && current.Path() == p)
        current.SetTabSetting(DirectoryTab(app, p));
    return true;
}

} // namespace marlinde
