#pragma once

#include "app/AttributeCache.h"
#include "app/Colour.h"
#include "app/ExternalEditor.h"
#include "app/FileSettings.h"
#include "app/Profile.h"
#include "engine/PaginationContext.h"
#include "engine/ZEditHistory.h"
#include "history/TelltaleFileLayer.h"
#include "history/ZCurrentDirectory.h"
#include "history/ZTelltale.h"
#include "print/HouseFonts.h"
#include "print/HouseStyle.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace marlinde {

class UserPrompts;

// The application object: the settings of the run, read once from the
// profile, the profile itself and the prompt interface. Everything that
// exists once per run hangs off it, so a test builds a fresh one over a
// temporary profile and throws it away.
class ZApp final : public FileSettings {
public:
    // What Terminate does: ExitProcess for the program; a test or a batch
    // run gives an action that returns, and the operation then gives up.
    using TerminateAction = std::function<void(int status)>;
    // Ends the process at once with the status (std::_Exit).
    static void ExitProcess(int status);

    ZApp(std::string profilePath, UserPrompts& prompts, TerminateAction terminate);
    ZApp(const ZApp&) = delete;
    ZApp& operator=(const ZApp&) = delete;

    // The model's part of the start-up, in order: the settings, the
    // first-start attribute entries, the editor settings.
    void Start();

    // Reads the Options entries in their fixed order (fonts after the page
    // size).
    void LoadSettings();
    // The editor settings (Editor1, Editor2, ExcludeFiles), as written, and
    // the two editors resolved from them.
    void LoadEditorSettings();
    const ExternalEditors& editors() const { return editors_; }
    // Where editor names are looked up; the environment's unless a test
    // gives its own.
    const XdgDirectories& xdgDirectories() const { return xdg_; }
    void SetXdgDirectories(XdgDirectories dirs) { xdg_ = std::move(dirs); }
    // The OK of the editor setup: 0 when the three entries pass the checks,
    // are written to the profile exactly as entered and the editors are
    // loaded again; otherwise the message id, and nothing changes.
    int ConfirmEditorSetup(const std::string& editor1, const std::string& editor2,
                           const std::string& excludeFiles);

    // A colour entry of section Options: three blank-separated integers, each
    // taken modulo 256. Empty or missing gives `defaultColour`; components
    // missing from a shorter entry keep the default's.
    Colour ReadColour(std::string_view key, Colour defaultColour) const;

    Profile& profile() override { return profile_; }
    const Profile& profile() const override { return profile_; }
    UserPrompts& prompts() override { return prompts_; }
    // Undo and redo of the active editing view's page-break edits.
    ZEditHistory& editHistory() { return editHistory_; }
    // The one file reader, scan state and block allocator of the run.
    PaginationContext& pagination() { return pagination_; }

    // The four profile operations.
    int GetProfileInt(std::string_view section, std::string_view key, int defaultValue) const {
        return profile_.GetInt(section, key, defaultValue);
    }
    std::string GetProfileString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue = {}) const {
        return profile_.GetString(section, key, defaultValue);
    }
    bool WriteProfileInt(std::string_view section, std::string_view key, int value) {
        return profile_.WriteInt(section, key, value);
    }
    bool WriteProfileString(std::string_view section, std::string_view key,
                            std::string_view value) {
        return profile_.WriteString(section, key, value);
    }

    // FileDisplay bits.
    static constexpr int kDisplayAll = 0x001;
    static constexpr int kDisplayStandard = 0x002;
    static constexpr int kDisplaySpecific = 0x004;
    static constexpr int kDisplayToPrint = 0x100;

    // Settings.
    int lineWidth() const override { return lineWidth_; }
    int linesPerPage() const override { return linesPerPage_; }
    int highlighting() const override { return highlighting_; }
    int commenting() const override { return commenting_; }
    int useWordWrap() const override { return useWordWrap_; }
    Colour headerColour() const { return headerColour_; }
    Colour textColour() const { return textColour_; }
    Colour commentColour() const { return commentColour_; }
    Colour boldColour() const { return boldColour_; }
    // The four display colours in the colours dialog's order: page breaks,
    // highlighting, text, comments (editing windows opened afterwards use them).
    void SetDisplayColours(const std::array<Colour, 4>& colours) {
        headerColour_ = colours[0];
        boldColour_ = colours[1];
        textColour_ = colours[2];
        commentColour_ = colours[3];
    }
    int monochrome() const { return monochrome_; }
    const std::string& standardList() const override { return standardList_; }
    const std::string& specialList() const { return specialList_; }
    int groupByExtension() const { return groupByExtension_; }
    int fileDisplay() const { return fileDisplay_; }
    int reportSoft() const { return reportSoft_; }
    int tabDefault() const override { return tabDefault_; }
    const std::string& editor1() const { return editor1_; }
    const std::string& editor2() const { return editor2_; }
    const std::string& excludeFiles() const { return excludeFiles_; }
    // The path of the program file (set by the executable at start).
    const std::string& programPath() const { return programPath_; }
    void setProgramPath(std::string path) { programPath_ = std::move(path); }

    // The eleven fonts; the five printing fonts as one group.
    const HouseFonts& fonts() const { return fonts_; }
    const StoredFont& font(FontId id) const { return fonts_.Font(id); }
    PrintingFonts printingFonts() const { return fonts_.Printing(); }
    void SetPrintingFonts(const PrintingFonts& fonts) { fonts_.SetPrinting(fonts); }

    // The house style as the House Style dialog shows it, and its OK: the
    // settings and the five printing fonts take the dialog's values and are
    // written to the profile at once.
    HouseStyleSettings houseStyle() const {
        return HouseStyleSettings{lineWidth_, linesPerPage_, highlighting_, commenting_};
    }
    void ConfirmHouseStyle(const HouseStyleChoice& choice);

    // The current directory's tab setting, which a new file's record copies.
    // Until a directory is current it is the system-wide default.
    int CurrentTabSetting() const override {
        return currentDirectory_.Path().empty() ? tabDefault_ : currentDirectory_.TabSetting();
    }

    // The records new files of each extension get, kept while the settings
    // they come from stay as they are.
    AttributeCache& attributeCache() { return attributeCache_; }

    // The one current directory and its telltale file in memory.
    ZCurrentDirectory& currentDirectory() { return currentDirectory_; }
    const ZCurrentDirectory& currentDirectory() const { return currentDirectory_; }
    ZTelltale& telltale() { return telltale_; }
    const ZTelltale& telltale() const { return telltale_; }

    // Ends the program at once, with abnormal termination: Cancel at the
    // Retry/Cancel question of an unavailable telltale file. Runs the
    // termination action given at construction; when that returns (or there
    // is none), the operation gives up.
    void Terminate(int status);

    // Changes that are written to the profile at once.
    void SetStandardList(std::string list) override;
    void SetSpecialList(std::string list);
    // TabDefault, the tab spacing of directories without one of their own,
    // written at once. False when the profile could not be written (the run
    // keeps the new value).
    bool SetTabDefault(int tab);

    // Option commands. Each returns whether the setting changed (and was
    // written); a change of the first two means the file list is rebuilt.
    bool SetFileDisplayFilter(int filterBit); // kDisplayAll, kDisplayStandard or kDisplaySpecific
    bool ToggleToPrint();
    bool ToggleGroupByExtension();
    bool ToggleMonochrome();
    // Report Soft Page Breaks: "0" or "1", written at once.
    bool ToggleReportSoft();
    // Dispatch by command id; false for an id that is not an option command
    // or that changed nothing.
    bool OnOptionCommand(int commandId);

    // The help context asked for, as the help sees it: while an editing
    // window is active (not the overview) Print and its confirmations lead to
    // the editing window's print topic and To Parent Directory to its own.
    static int HelpContext(int context, bool overviewActive);

private:
    // The eleven fonts live with the house style; their loading has its place
    // in the order of LoadSettings.
    void LoadFonts();

    Profile profile_;
    UserPrompts& prompts_;
    // Before anything that may hold a ZSourceFile, so that it outlives them.
    PaginationContext pagination_;
    HouseFonts fonts_;
    ZEditHistory editHistory_;

    int lineWidth_ = 80;
    int linesPerPage_ = 63;
    int highlighting_ = 1;
    int commenting_ = 1;
    int useWordWrap_ = 0;
    Colour headerColour_{0, 0, 255};
    Colour textColour_{0, 0, 0};
    Colour commentColour_{0, 128, 0};
    Colour boldColour_{255, 0, 0};
    int monochrome_ = 0;
    std::string standardList_;
    AttributeCache attributeCache_;
    std::string specialList_;
    int groupByExtension_ = 0;
    int fileDisplay_ = kDisplayStandard;
    int reportSoft_ = 1;
    int tabDefault_ = 4;
    std::string editor1_;
    std::string editor2_ = "txtfile";
    std::string excludeFiles_;
    XdgDirectories xdg_ = XdgDirectories::FromEnvironment();
    ExternalEditors editors_;
    std::string programPath_;

    TelltaleFileLayer fileLayer_;
    ZCurrentDirectory currentDirectory_;
    ZTelltale telltale_;
    TerminateAction terminate_;
};

} // namespace marlinde
