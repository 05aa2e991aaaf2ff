#pragma once

#include <string>

namespace marlinde {

class ZSchedule;

// The file of the run that a PDF written to `output` would replace: a
// scheduled source or a scheduled directory's telltale file, by the name the
// PDF takes (a link of that name would be replaced, not what it points at).
// Empty when there is none.
std::string InputReplacedBy(const ZSchedule& schedule, const std::string& output);

} // namespace marlinde
