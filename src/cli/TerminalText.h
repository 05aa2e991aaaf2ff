#pragma once

#include <string>
#include <string_view>

namespace marlinde {

// Text as it may go to a terminal: a control character (C0, DEL and, in
// UTF-8, C1) cannot reach the terminal's state or fake output; it is drawn as
// its control picture (U+2400 to U+2421), and a C1 control or a byte that is
// no part of valid UTF-8 as U+FFFD. Tabs stay as they are. Output to a pipe
// or a file keeps its bytes exact and does not use this.
std::string TerminalText(std::string_view text);

} // namespace marlinde
