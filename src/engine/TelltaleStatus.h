#pragma once

namespace marlinde {

// A file's print history at a glance; the numbers also pick its list icon.
enum class TelltaleStatus : int { Unchanged = 10, Changed = 11, NeverPrinted = 12 };

} // namespace marlinde
