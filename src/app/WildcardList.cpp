/*
 * Checks and normalizes typed wildcard patterns, and keeps a list of recent ones in numbered
 * profile entries. The history compares lists as exact text, so it recognizes a repeat reliably
 * only when the lists have the single blanks and lower case that AcceptWildcardList gives them.
 */
#include "app/WildcardList.h"

#include "app/FileNames.h"
#include "app/Profile.h"

#include <cctype>

namespace marlinde {

namespace {

constexpr int kHistorySize = 16;

std::string HistoryKey(int i) {
    return "WildCards" + std::to_string(i);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

WildcardListResult AcceptWildcardList(std::string_view typed) {
    WildcardListResult r;
    std::size_t i = 0;
    while (i < typed.size()) {
        while (i < typed.size() && IsBlank(typed[i]))
            ++i;
        const std::size_t start = i;
        while (i < typed.size() && !IsBlank(typed[i]))
            ++i;
        if (start == i)
            break;
        const std::string_view token = typed.substr(start, i - start);
        if (auto bad = ValidateWildcardName(token, true)) {
            // The validator's offset counts from the token, so the token's start is added;
            // patterns already accepted are dropped.
            r.errorAt = start + *bad;
            r.list.clear();
            return r;
        }
        if (!r.list.empty())
            r.list += ' ';
        for (char c : token)
            r.list += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Blank input is also accepted, with an empty list.
    r.ok = true;
    return r;
}

std::vector<std::string> ReadWildcardHistory(const Profile& profile) {
    std::vector<std::string> history;
    for (int i = 0; i < kHistorySize; ++i) {
        std::string entry = profile.GetString("History", HistoryKey(i));
        if (entry.empty())
            break;
        history.push_back(std::move(entry));
    }
    return history;
}

void PushWildcardHistory(Profile& profile, const std::string& list) {
    if (list.empty())
        return;
    Profile::Batch batch(profile);
    std::string write = list;
    for (int i = 0; i < kHistorySize; ++i) {
        // Each old entry is read before its slot is overwritten, then moves down one. Pushing B
        // onto A, B, C writes B, then A over the old B, and stops, leaving C in place.
        const std::string old = profile.GetString("History", HistoryKey(i));
        profile.WriteString("History", HistoryKey(i), write);
        // A free slot or the earlier copy absorbs the shift, so later entries need not move.
        if (old.empty() || old == list)
            break;
        write = old;
    }
}

} // namespace marlinde
