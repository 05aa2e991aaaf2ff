/*
 * Converts the packed standard extension list to seven text fields and back. Both directions index
 * kStandardFieldCodes by field number, so a field and its category code stay paired. Going back,
 * fields are read in order into one growing list, and the first bad or repeated extension ends the
 * work with its field and position.
 */
#include "app/StandardExtensionFields.h"

#include "app/FileNames.h"
#include "app/MessageId.h"
#include "app/StandardList.h"

#include <cctype>

namespace marlinde {

StandardFields FieldsFromStandardList(std::string_view list) {
    StandardFields fields;
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
        for (int f = 0; f < 7; ++f) {
            // An entry whose code is not in the table lands in no field and is lost when the
            // fields are turned back into a list.
            if (list[i + 3] != kStandardFieldCodes[f])
                continue;
            std::string_view ext = list.substr(i, 3);
            // Cuts the padding: "c  /" adds "c" to field 2; a full "asm" has no blank and stays
            // whole.
            ext = ext.substr(0, ext.find(' '));
            if (!fields[f].empty())
                fields[f] += ' ';
            fields[f] += ext;
        }
    }
    return fields;
}

StandardFieldsResult StandardListFromFields(const StandardFields& fields) {
    StandardFieldsResult r;
    std::string list;
    for (int f = 0; f < 7; ++f) {
        const std::string& text = fields[f];
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            const std::size_t start = i;
            while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
            // Only blanks were left, as after the last extension in "asm ".
            if (start == i)
                break;
            std::string token = text.substr(start, i - start);
            for (char& c : token)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (auto bad = ValidateExtension(token)) {
                r.message = Id(MessageId::InvalidExtension);
                r.field = f;
                // Lowering keeps the token's length, so the offset within it also fits the typed
                // text.
                r.position = start + *bad;
                return r;
            }
            // The list holds the entries of all fields so far, so "h" in field 2 refuses "H" in
            // field 6 too.
            if (!FindStandardEntry(list, token).empty()) {
                r.message = Id(MessageId::ExtensionUsedEarlier);
                r.field = f;
                r.position = start;
                return r;
            }
            InsertStandardEntry(list, kStandardFieldCodes[f], token);
        }
    }
    r.list = std::move(list);
    return r;
}

} // namespace marlinde
