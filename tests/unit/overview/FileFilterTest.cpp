#include "app/StandardList.h"
#include "history/ZFileEntry.h"
#include "overview/ZOverview.h"
#include "session/ZApp.h"

#include <gtest/gtest.h>

namespace marlinde {
namespace {

TEST(FileFilter, ShowsByTheFileDisplayBits) {
    const std::string standard = kDefaultStandardList;
    struct Case {
        const char* name;
        bool isFile;
        int display;
        const char* special;
        bool shown;
    };
    const int all = ZApp::kDisplayAll, standardOnly = ZApp::kDisplayStandard,
              specific = ZApp::kDisplaySpecific;
    const Case cases[] = {
        {"main.c", true, standardOnly, "", true},
        {"notes.xyz", true, standardOnly, "", false},
        {"notes.xyz", true, all, "", true},
        // A specific list matching every file of a standard extension hides them.
        {"main.c", true, standardOnly, "*.c", false},
        {"Main.C", true, standardOnly, "*.c", false},
        {"main.cpp", true, standardOnly, "*.c", true},
        // Specific with an empty list shows no file; with a list, what matches.
        {"main.c", true, specific, "", false},
        {"main.c", true, specific, "m*.c", true},
        {"other.c", true, specific, "m*.c", false},
        // Directories always show.
        {"src", false, specific, "", true},
        {"src", false, standardOnly, "*", true},
        // A garbage profile value never hides everything: no bit means Standard.
        {"main.c", true, 0, "", true},
        {"notes.xyz", true, 0x100, "", false},
        {"README", true, standardOnly, "", false},
    };
    for (const auto& c : cases) {
        const ZFileEntry e = ZFileEntry::FromName(c.name, c.isFile, 1);
        EXPECT_EQ(ZOverview::FilterShows(e, c.display, standard, c.special), c.shown)
            << c.name << " display " << c.display << " special '" << c.special << "'";
    }
}

TEST(FileFilter, DescriptionLineCountsFilesInTheRightNumber) {
    EXPECT_EQ(FormatDescriptionLine(80, 63, 4, 0), "80x63, tab 4 (0 files shown).");
    EXPECT_EQ(FormatDescriptionLine(80, 63, 8, 1), "80x63, tab 8 (1 file shown).");
    EXPECT_EQ(FormatDescriptionLine(132, 90, 3, 12), "132x90, tab 3 (12 files shown).");
}

} // namespace
} // namespace marlinde
