#pragma once

#include "app/ExtensionAttributes.h"

#include <optional>
#include <string>
#include <string_view>

namespace marlinde {

class FileSettings;

// What an extension is now: its record as a file of that extension would get
// it from the profile, and whether the standard extension list holds it.
struct ExtensionDescription {
    std::string extension; // lower case, without the period; "???" for none
    bool listed = false;   // in the standard extension list
    ExtensionAttributes record;
};

// The extension as the profile keys it: a leading period dropped, lower case.
std::string ExtensionKey(std::string_view typed);

ExtensionDescription DescribeExtension(const FileSettings& settings, std::string_view extension);

// What the category dialog's OK does for an extension, without the dialog:
// `category` (0-7), the display name (`name` empty keeps the profile's Name
// entry), for text the comment code (none keeps the profile's), the language
// options at their defaults (those the first start gives the extension, else
// off); the record is saved to the profile and, for a
// category other than "Don't know", the extension enters the standard list
// (an entry under another category is moved). Gives 0, or the message that
// refuses it: InvalidExtension, or the NameNeeded… message of the category
// when a name is needed.
int ClassifyExtension(FileSettings& settings, std::string_view extension, int category,
                      std::string_view name, std::optional<std::string_view> commentCode);

} // namespace marlinde
