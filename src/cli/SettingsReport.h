#pragma once

#include <string>

namespace marlinde {

class ZApp;

// The effective settings as "Key=value" lines, in the order they are read.
std::string SettingsReport(const ZApp& app);

} // namespace marlinde
