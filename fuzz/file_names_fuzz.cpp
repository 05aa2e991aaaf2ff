// Names and wildcard lists come from directories and from the profile, so any
// bytes must give a well-formed key and a prompt answer.
#include "FuzzSupport.h"

#include "app/FileNames.h"
#include "app/ShortNameKey.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using marlinde::fuzz::Check;

// Upper-case ASCII letters are refused even where IsFileCharacter takes them, so a key that kept
// the case of its name fails the check.
bool IsKeyCharacter(char c) {
    return marlinde::IsFileCharacter(static_cast<unsigned char>(c)) && !(c >= 'A' && c <= 'Z');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The first newline parts name from list: "a.c\n*.h" gives "a.c" and "*.h". With no newline,
    // find returns npos, so the whole input is the name and the list is empty.
    const std::size_t split = input.find('\n');
    const std::string_view name = input.substr(0, split);
    const std::string_view list =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const marlinde::ShortNameKey key = marlinde::ShortNameKeyOf(name);
    // Even an empty name must yield a key with a non-empty name part.
    Check(!key.name.empty() && key.name.size() <= 8 && key.ext.size() <= 3);
    for (char c : key.name)
        Check(IsKeyCharacter(c));
    for (char c : key.ext)
        Check(IsKeyCharacter(c));
    Check(marlinde::ShortNameKeyOf(name) == key);

    (void)marlinde::MatchWildcardList(name, list);
    for (bool wildcards : {false, true}) {
        const auto at = marlinde::ValidateWildcardName(list, wildcards);
        // A reported position must index a byte of the list; an empty list has none, so there only
        // 0 is accepted.
        Check(!at || *at < list.size() || (list.empty() && *at == 0));
    }
    const auto at = marlinde::ValidateExtension(list);
    Check(!at || *at < list.size() || (list.empty() && *at == 0));
    return 0;
}
