#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace marlinde {

class Profile;

// What the Specific Wildcards dialog's OK makes of the typed text: the
// blank-separated patterns joined by single blanks, lower case; or the
// position of the first invalid character (InvalidWildcard).
struct WildcardListResult {
    bool ok = false;
    std::string list;
    std::size_t errorAt = 0;
};
WildcardListResult AcceptWildcardList(std::string_view typed);

// The wildcard history of section History ("WildCards0".."WildCards15"),
// most recent first, up to the first missing or empty entry.
std::vector<std::string> ReadWildcardHistory(const Profile& profile);

// Puts `list` at the front of the history, removing an earlier copy of it;
// the entry pushed beyond sixteen is dropped. An empty list changes nothing.
void PushWildcardHistory(Profile& profile, const std::string& list);

} // namespace marlinde
