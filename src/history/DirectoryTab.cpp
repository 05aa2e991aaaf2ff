#include "history/DirectoryTab.h"

#include "app/ZApp.h"
#include "history/ZCurrentDirectory.h"

#include <string>

namespace marlinde {

namespace {
constexpr const char* kPaths = "Paths";
} // namespace

int DirectoryTab(const ZApp& app, std::string_view path) {
    std::string p = ZCurrentDirectory::Normalize(std::string(path));
    for (;;) {
        if (const int tab = app.GetProfileInt(kPaths, p, 0); tab != 0)
            return tab;
        if (p.empty() || p == "/")
            break;
        const std::size_t slash = p.rfind('/');
        if (slash == std::string::npos)
            break;
        p = slash == 0 ? std::string("/") : p.substr(0, slash);
    }
    return app.tabDefault();
}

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
