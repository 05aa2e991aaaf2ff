/*
 * Keeps the settings of a run in members that are loaded from the profile's Options section and
 * written back as they change. Start loads the general settings, then writes the default attribute
 * entries, then loads the editor settings. The setters and toggles change the member first and
 * write that same value afterwards, so the run goes on with the new value even when the write
 * fails. Menu commands enter through OnOptionCommand, which passes on whether the setting changed.
 */
#include "session/ZApp.h"

#include "app/CommandIds.h"
#include "app/ExtensionAttributes.h"
#include "app/Messages.h"
#include "app/StandardList.h"
#include "app/UserPrompts.h"

#include <cstdlib>

namespace marlinde {

namespace {

constexpr const char* kOptions = "Options";

constexpr Colour kHeaderDefault{0, 0, 255};
constexpr Colour kTextDefault{0, 0, 0};
constexpr Colour kCommentDefault{0, 128, 0};
constexpr Colour kBoldDefault{255, 0, 0};

// One "%d" of a colour entry: optional blanks, an optional sign, digits. The
// value is kept modulo 256 as it is read, so no entry can overflow.
bool ReadComponent(std::string_view& s, std::uint8_t& out) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    std::size_t start = i;
    unsigned value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // Reducing at each digit gives the same result as reducing the whole number: "300" goes 3,
        // 30, 300 % 256 = 44.
        value = (value * 10 + static_cast<unsigned>(s[i] - '0')) % 256;
        ++i;
    }
    // Without a digit neither s nor out has been touched, so the caller keeps its default; a lone
    // sign ends here too.
    if (i == start) {
        return false;
    }
    // -1 becomes 255. The outer remainder is for -0 and -256, where 256 - 0 = 256 would not fit
    // the byte.
    out = static_cast<std::uint8_t>(negative ? (256 - value) % 256 : value);
    s.remove_prefix(i);
    return true;
}

} // namespace

// The telltale's lambda reads terminate_, which is built after telltale_, so it must not be called
// before construction is complete. prompts_ is a reference, and its object has to outlive this
// one.
ZApp::ZApp(std::string profilePath, UserPrompts& prompts, TerminateAction terminate)
    : profile_(std::move(profilePath)), prompts_(prompts), standardList_(kDefaultStandardList),
      currentDirectory_(*this, fileLayer_),
      telltale_(currentDirectory_, prompts, [this](int status) { Terminate(status); }),
      terminate_(std::move(terminate)) {
    // The two refer to each other: the telltale took the directory in its constructor, and the
    // directory, built earlier, can get the telltale's address only now.
    currentDirectory_.AttachTelltale(&telltale_);
    pagination_.prompts = &prompts_;
    // The context holds the address of a member. It stays valid because ZApp, with its copy
    // operations deleted, cannot be moved either.
    pagination_.editHistory = &editHistory_;
    // A setting that did not reach the disk is lost at the next start: the
    // user is told (a window's message box, a batch run's standard error).
    profile_.SetWriteFailureHandler([this](const std::string& path, int error) {
        prompts_.Notify(MessageOf(MessageForErrno(error)), path);
    });
}

void ZApp::ExitProcess(int status) {
    // No destructors and no atexit handlers run, so whatever must be kept has to be written before
    // this call.
    std::_Exit(status);
}

void ZApp::Terminate(int status) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (terminate_)
        terminate_(status);
}

void ZApp::Start() {
    LoadSettings();
    WriteDefaultAttributes(profile_);
    LoadEditorSettings();
}

void ZApp::LoadFonts() {
    fonts_.LoadFonts(profile_);
}

void ZApp::ConfirmHouseStyle(const HouseStyleChoice& choice) {
    // Works on a copy: the free function, qualified because the member of the same name hides it,
    // gets the copy, and the values it leaves there are then taken over into the members.
    HouseStyleSettings settings = houseStyle();
    marlinde::ConfirmHouseStyle(choice, settings, fonts_, profile_);
    lineWidth_ = settings.lineWidth;
    linesPerPage_ = settings.linesPerPage;
    highlighting_ = settings.highlighting;
    commenting_ = settings.commenting;
}

// The numeric and colour defaults repeat the member initialisers in the header, so a changed
// default has to be changed in both places.
void ZApp::LoadSettings() {
    lineWidth_ = profile_.GetInt(kOptions, "LineWidth", 80);
    linesPerPage_ = profile_.GetInt(kOptions, "LinesPerPage", 63);
    LoadFonts();
    headerColour_ = ReadColour("HeaderColor", kHeaderDefault);
    textColour_ = ReadColour("TextColor", kTextDefault);
    commentColour_ = ReadColour("CommentColor", kCommentDefault);
    boldColour_ = ReadColour("BoldColor", kBoldDefault);
    standardList_ = profile_.GetString(kOptions, "Standard", kDefaultStandardList);
    highlighting_ = profile_.GetInt(kOptions, "Highlighting", 1);
    commenting_ = profile_.GetInt(kOptions, "Commenting", 1);
    groupByExtension_ = profile_.GetInt(kOptions, "GroupByExtension", 0);
    fileDisplay_ = profile_.GetInt(kOptions, "FileDisplay", kDisplayStandard);
    specialList_ = profile_.GetString(kOptions, "Special");
    reportSoft_ = profile_.GetInt(kOptions, "ReportSoft", 1);
    useWordWrap_ = profile_.GetInt(kOptions, "UseWordWrap", 0);
    monochrome_ = profile_.GetInt(kOptions, "Monochrome", 0);
    tabDefault_ = profile_.GetInt(kOptions, "TabDefault", 4);
}

void ZApp::LoadEditorSettings() {
    editor1_ = profile_.GetString(kOptions, "Editor1");
    editor2_ = profile_.GetString(kOptions, "Editor2", "txtfile");
    excludeFiles_ = profile_.GetString(kOptions, "ExcludeFiles");
    // Resolves the editors from the strings just read and the directories held now;
    // SetXdgDirectories only stores its argument, so it affects the editors from the next load on.
    editors_.Load(editor1_, editor2_, excludeFiles_, xdg_);
}

int ZApp::ConfirmEditorSetup(const std::string& editor1, const std::string& editor2,
                             const std::string& excludeFiles) {
    // The check comes before the first write, so a refused setup leaves the profile and the loaded
    // editors as they were.
    if (int error = CheckEditorSetup(editor1, editor2, excludeFiles, xdg_); error != 0) {
        return error;
    }
    profile_.WriteString(kOptions, "Editor1", editor1);
    profile_.WriteString(kOptions, "Editor2", editor2);
    profile_.WriteString(kOptions, "ExcludeFiles", excludeFiles);
    LoadEditorSettings();
    return 0;
}

Colour ZApp::ReadColour(std::string_view key, Colour defaultColour) const {
    std::string text = profile_.GetString(kOptions, key);
    Colour c = defaultColour;
    std::string_view rest = text;
    // Reading stops at the first component that does not parse, and the rest keep the default:
    // with the default 0, 128, 0, "10 20" gives 10, 20, 0 and "10 x 30" gives 10, 128, 0.
    if (ReadComponent(rest, c.red) && ReadComponent(rest, c.green)) {
        ReadComponent(rest, c.blue);
    }
    return c;
}

void ZApp::SetStandardList(std::string list) {
    standardList_ = std::move(list);
    // The parameter has been moved from, so the member is what gets written.
    profile_.WriteString(kOptions, "Standard", standardList_);
}

void ZApp::SetSpecialList(std::string list) {
    specialList_ = std::move(list);
    profile_.WriteString(kOptions, "Special", specialList_);
}

bool ZApp::SetTabDefault(int tab) {
    tabDefault_ = tab;
    return profile_.WriteInt(kOptions, "TabDefault", tab);
}

bool ZApp::SetFileDisplayFilter(int filterBit) {
    if (fileDisplay_ & filterBit) {
        return false;
    }
    // The three filters exclude each other, while the to-print bit is independent and survives:
    // 0x102 with kDisplayAll gives 0x100 | 0x001 = 0x101.
    fileDisplay_ = (fileDisplay_ & kDisplayToPrint) | filterBit;
    profile_.WriteInt(kOptions, "FileDisplay", fileDisplay_);
    return true;
}

bool ZApp::ToggleToPrint() {
    // Flips only its own bit, so the filter stays: 0x002 becomes 0x102 and, the next time, 0x002
    // again.
    fileDisplay_ ^= kDisplayToPrint;
    profile_.WriteInt(kOptions, "FileDisplay", fileDisplay_);
    return true;
}

bool ZApp::ToggleGroupByExtension() {
    // The profile may hold any integer, and each non-zero one counts as on: 5 becomes 0, then 1.
    groupByExtension_ = groupByExtension_ ? 0 : 1;
    profile_.WriteInt(kOptions, "GroupByExtension", groupByExtension_);
    return true;
}

bool ZApp::ToggleMonochrome() {
    monochrome_ = monochrome_ ? 0 : 1;
    profile_.WriteInt(kOptions, "Monochrome", monochrome_);
    return true;
}

bool ZApp::ToggleReportSoft() {
    reportSoft_ = reportSoft_ ? 0 : 1;
    profile_.WriteInt(kOptions, "ReportSoft", reportSoft_);
    return true;
}

int ZApp::HelpContext(int context, bool overviewActive) {
    if (overviewActive) {
        return context;
    }
    switch (context) {
    case 0x1E107: // Print
    case MessageHelpContext(Id(MessageId::ConfirmPrint)):
    case MessageHelpContext(Id(MessageId::ConfirmPrintFiles)):
        return 0x103E6;
    case 0x1802B: // To Parent Directory
        return 0x103E5;
    default:
        return context;
    }
}

bool ZApp::OnOptionCommand(int commandId) {
    switch (commandId) {
    case command::kFilterAll:
        return SetFileDisplayFilter(kDisplayAll);
    case command::kFilterStandard:
        return SetFileDisplayFilter(kDisplayStandard);
    case command::kFilterSpecific:
        return SetFileDisplayFilter(kDisplaySpecific);
    case command::kFilterToPrint:
        return ToggleToPrint();
    case command::kGroupByExtension:
        return ToggleGroupByExtension();
    case command::kMonochrome:
        return ToggleMonochrome();
    case command::kReportSoft:
        return ToggleReportSoft();
    default:
        return false;
    }
}

} // namespace marlinde
