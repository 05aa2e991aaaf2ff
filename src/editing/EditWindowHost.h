#pragma once

#include <string>

namespace marlinde {

class SoftPageWalk;
class ZEditFrame;
class ZSchedule;
class ZSourceFile;

// What an editing window needs of the main window around it: a place in the
// window area, the overview to return to, and the description bar, the page
// field and the source-line indicator it writes to. Without a host an
// editing window stands on its own (the tests' case).
class EditWindowHost {
public:
    virtual ~EditWindowHost() = default;

    // A new editing window goes into the window area and is shown.
    virtual void AddEditWindow(ZEditFrame& frame) = 0;
    virtual void ActivateEditWindow(ZEditFrame& frame) = 0;
    // To Parent Directory: the overview's window becomes the active one.
    virtual void ActivateOverview() = 0;
    // The file of the editing window that became active (the overview
    // selects and repaints its entry).
    virtual void EditWindowActivated(ZSourceFile&) {}
    // The page range bar showed the file's pages to print anew (the
    // overview repaints and selects its entry).
    virtual void PrintSelectionShown(ZSourceFile&) {}
    // The schedule whose files the windows show: a window hears there when
    // its file is paginated again.
    virtual ZSchedule* Schedule() { return nullptr; }

    // The walk across the schedule's soft page breaks, one for the
    // application; none: a window moves within its own file only.
    virtual SoftPageWalk* SoftPages() { return nullptr; }
    // Next or Previous Soft Page found no more in the window's file while a
    // walk is under way: the walk goes on to the next file in that direction.
    virtual void ContinueSoftPageWalk(const ZSourceFile&, bool /*forward*/) {}

    // The window's commands changed state (the frame updates its own).
    virtual void CommandStateChanged() {}

    virtual void ShowDescription(const std::string& text) = 0;
    // Indicator 32832: "Page 12.1".
    virtual void ShowPageField(const std::string& text) = 0;
    // Indicator 32833: "00042", empty when it is disabled.
    virtual void ShowSourceLine(const std::string& text) = 0;
};

} // namespace marlinde
