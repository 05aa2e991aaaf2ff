#pragma once

#include <string_view>

namespace marlinde {

// The progress display of a print run with its Cancel: the windows show a
// modeless dialog, the command line writes to standard error.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;

    // Shows the display (the main window takes no input meanwhile) and clears
    // the cancelled flag.
    virtual void Open() = 0;
    virtual void Show(std::string_view fileLine, std::string_view pageLine) = 0;
    // Hides the display and gives the main window its input back.
    virtual void Close() = 0;

    // Set once the user pressed Cancel.
    virtual bool Cancelled() const = 0;
    // Lets the user interface handle one waiting event; false when none waited.
    virtual bool DispatchWaitingEvent() { return false; }
    // True once the application is quitting.
    virtual bool Quitting() const { return false; }
};

} // namespace marlinde
