#pragma once

#include "overview/ScheduleCommands.h"
#include "overview/ZOverview.h"

#include <memory>

namespace marlinde {

class ZApp;

// The overview's model as the command line, the windows and the tests build
// it: its file list and schedule over the application object's current
// directory, telltale and pagination.
std::unique_ptr<ZOverview> MakeOverview(ZApp& app);

// What the schedule commands work on: the application object's single
// instances and prompts, with the Report Soft setting as it is now.
ScheduleCommandContext ScheduleContext(ZApp& app);

} // namespace marlinde
