#pragma once

#include <functional>
#include <string>

namespace marlinde {

class ZApp;
class ZMainFrame;

// What the windows add to the start-up: the directory overview, opened inside
// the frame (it registers itself with ZMainFrame::SetOverview and AddChild).
struct WindowsSetup {
    std::function<void(ZMainFrame&, ZApp&)> openOverview;
};

// Whether a window can be shown: a display, or a Qt platform chosen by the
// user.
bool DisplayAvailable();

// The start-up of the windows: `path` (may be empty) is the start request's
// text. Returns the exit status.
int RunWindows(const char* programName, const std::string& path, const WindowsSetup& setup);

} // namespace marlinde
