/*
 * Reads and changes how an extension is classified, joining the standard list with the attribute
 * entries of the profile. Describing only reads the two; classifying checks its input, fills a
 * record from the profile, hands it to ApplyCategoryChoice and then brings the standard list into
 * line. Both start from the same lower-case key, so that ".C" and "c" reach the same entries.
 */
#include "app/ExtensionClassification.h"

#include "app/CategoryChoice.h"
#include "app/FileCategory.h"
#include "app/FileNames.h"
#include "app/FileSettings.h"
#include "app/MessageId.h"
#include "app/StandardList.h"
#include "app/UserPrompts.h"

#include <cctype>

namespace marlinde {

namespace {

constexpr int kInvalidExtension = Id(MessageId::InvalidExtension);

} // namespace

// Drops one leading period only: ".F90" gives "f90", "..c" gives ".c".
std::string ExtensionKey(std::string_view typed) {
    if (!typed.empty() && typed.front() == '.')
        typed.remove_prefix(1);
    std::string key(typed);
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

ExtensionDescription DescribeExtension(const FileSettings& settings, std::string_view extension) {
    ExtensionDescription d;
    d.extension = ExtensionKey(extension);
    const std::string_view entry = FindStandardEntry(settings.standardList(), d.extension);
    d.listed = !entry.empty();
    // The fourth character of an entry is its category code; the listed test keeps an empty entry
    // from being indexed.
    const FileCategory category = d.listed ? CategoryFromCode(entry[3]) : FileCategory::DontKnow;
    // The category goes in first because LoadFromProfile reads the entries according to it.
    d.record.setCategory(category);
    d.record.setFormatKind(static_cast<int>(category));
    d.record.LoadFromProfile(settings.profile(), d.extension);
    return d;
}

int ClassifyExtension(FileSettings& settings, std::string_view extension, int category,
                      std::string_view name, std::optional<std::string_view> commentCode) {
    const std::string key = ExtensionKey(extension);
    if (ValidateExtension(key))
        return kInvalidExtension;
    if (category < 0 || category > static_cast<int>(FileCategory::DontKnow))
        return kInvalidExtension;

    ExtensionAttributes record;
    record.setCategory(category);
    record.setFormatKind(category);
    record.LoadFromProfile(settings.profile(), key);
    const std::string shownName = name.empty() ? record.displayName() : std::string(name);
    if (const int refusal = CategoryChoiceRefusal(category, shownName))
        return refusal;
    record.setGeneralOptions(ExtensionAttributes::kSourceLine |
                             ExtensionAttributes::kFunctionPickup);
    // Cleared first, since ApplyFirstStartOptions only adds bits and leaves the others: f90 as
    // Fortran ends with free form alone.
    record.setLanguageOptions(0);
    ApplyFirstStartOptions(record, key);
    if (commentCode && category == static_cast<int>(FileCategory::Text))
        record.setCommentCode(*commentCode);

    CategoryRequest request;
    request.record = &record;
    request.extension = key;
    request.profile = &settings.profile();
    ApplyCategoryChoice(request, category, shownName);

    if (category == static_cast<int>(FileCategory::DontKnow))
        return 0;
    const char code = CodeFromCategory(category);
    std::string list = settings.standardList();
    // The entry is a view into this local copy, so the pointer difference is its offset; the erase
    // ends its use.
    const std::string_view entry = FindStandardEntry(list, key);
    if (!entry.empty() && entry[3] == code)
        return 0;
    if (!entry.empty())
        list.erase(static_cast<std::size_t>(entry.data() - list.data()), entry.size());
    InsertStandardEntry(list, code, key);
    settings.SetStandardList(std::move(list));
    return 0;
}

} // namespace marlinde
