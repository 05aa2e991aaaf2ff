#pragma once

namespace marlinde {

// The program's version, as the build gives it.
const char* Version();

} // namespace marlinde
