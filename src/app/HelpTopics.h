#pragma once

#include <string>

namespace marlinde {

// The text context help shows for a help context number: a command's prompt
// (command id plus 0x10000), a control's or a window's description, a
// message's text (message id plus 0x30000). Empty for a number that has no
// topic, so that the caller can fall back to what the widget itself says.
std::string HelpTopicText(int context);

} // namespace marlinde
