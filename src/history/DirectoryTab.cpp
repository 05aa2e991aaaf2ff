/*
 * Looks up the tab setting of a directory by climbing from its normalized path towards the root
 * until an entry is found.
 */
#include "history/DirectoryTab.h"

#include "app/FileSettings.h"
#include "app/Profile.h"
#include "history/ZCurrentDirectory.h"

#include <string>

namespace marlinde {

namespace {
constexpr const char* kPaths = "Paths";
} // namespace

int DirectoryTab(const FileSettings& settings, std::string_view path) {
    std::string p = ZCurrentDirectory::Normalize(std::string(path));
    for (;;) {
        if (const int tab = settings.profile().GetInt(kPaths, p, 0); tab != 0)
            return tab;
        if (p.empty() || p == "/")
            break;
        const std::size_t slash = p.rfind('/');
        if (slash == std::string::npos)
            break;
        // "/a/b" becomes "/a", then "/"; a slash at position 0 is kept, since cutting there would
        // leave an empty path.
        p = slash == 0 ? std::string("/") : p.substr(0, slash);
    }
    return settings.tabDefault();
}

} // namespace marlinde
