/*
 * Binds the overview and the command context to the application object's parts; the context holds
 * references, so those parts must outlive it.
 */
#include "overview/OverviewWiring.h"

#include "session/ZApp.h"

namespace marlinde {

std::unique_ptr<ZOverview> MakeOverview(ZApp& app) {
    return std::make_unique<ZOverview>(app, app.currentDirectory(), app.telltale(),
                                       app.pagination());
}

ScheduleCommandContext ScheduleContext(ZApp& app) {
    return {app.currentDirectory(), app.telltale(), app.prompts(), app.reportSoft() != 0};
}

} // namespace marlinde
