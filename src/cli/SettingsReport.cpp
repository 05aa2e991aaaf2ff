/*
 * Turns the settings held by a ZApp into plain text, one key and value to a line. SettingsReport
 * reads each value through the app's getters, and its local lambda appends the finished line to a
 * single string, so the order of the calls is the order of the output. Colours come out as three
 * decimal numbers and the file display flags in hexadecimal. Text values are written as they are,
 * with no quoting or escaping.
 */
#include "cli/SettingsReport.h"

#include "session/ZApp.h"

namespace marlinde {

namespace {

std::string ColourText(Colour c) {
    return std::to_string(c.red) + " " + std::to_string(c.green) + " " + std::to_string(c.blue);
}

// Takes the lowest four bits each time and puts the digit in front: 300 gives c, 2, 1 and so
// "0x12c". Zero still gives "0x0", as the loop body runs once. The unsigned copy makes a negative
// value shift down to 0 and end the loop.
std::string Hex(int value) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    unsigned v = static_cast<unsigned>(value);
    do {
        out.insert(out.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    return "0x" + out;
}

} // namespace

std::string SettingsReport(const ZApp& app) {
    std::string out;
    auto line = [&](const char* key, const std::string& value) {
        out += key;
        out += '=';
        out += value;
        out += '\n';
    };
    line("Profile", app.profile().path());
    line("LineWidth", std::to_string(app.lineWidth()));
    line("LinesPerPage", std::to_string(app.linesPerPage()));
    line("HeaderColor", ColourText(app.headerColour()));
    line("TextColor", ColourText(app.textColour()));
    line("CommentColor", ColourText(app.commentColour()));
    line("BoldColor", ColourText(app.boldColour()));
    line("Standard", app.standardList());
    line("Highlighting", std::to_string(app.highlighting()));
    line("Commenting", std::to_string(app.commenting()));
    line("GroupByExtension", std::to_string(app.groupByExtension()));
    line("FileDisplay", Hex(app.fileDisplay()));
    line("Special", app.specialList());
    line("ReportSoft", std::to_string(app.reportSoft()));
    line("UseWordWrap", std::to_string(app.useWordWrap()));
    line("Monochrome", std::to_string(app.monochrome()));
    line("TabDefault", std::to_string(app.tabDefault()));
    line("Editor1", app.editor1());
    line("Editor2", app.editor2());
    line("ExcludeFiles", app.excludeFiles());
    return out;
}

} // namespace marlinde
