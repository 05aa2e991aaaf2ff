#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace marlinde {

// The Standard Extensions dialog's seven fields, in the order Assembler,
// Basic, C++ and C, Data, Fortran, Pascal, Text: each the extensions of its
// category separated by single blanks, in list order.
using StandardFields = std::array<std::string, 7>;

// The category code each field stands for, in field order.
inline constexpr char kStandardFieldCodes[7] = {';', '\'', '/', '#', '!', '{', '.'};

StandardFields FieldsFromStandardList(std::string_view list);

// What OK makes of the fields: the new list, or the refusal: InvalidExtension (at
// its first invalid character) or ExtensionUsedEarlier (at its token's start), in field `field` at
// `position`.
struct StandardFieldsResult {
    int message = 0; // 0: accepted
    int field = 0;
    std::size_t position = 0;
    std::string list;
};
StandardFieldsResult StandardListFromFields(const StandardFields& fields);

} // namespace marlinde
