/*
 * Maps categories to characters and back by position in kCategoryCodes, so both directions depend
 * on that string's order.
 */
#include "app/FileCategory.h"

namespace marlinde {

FileCategory CategoryFromCode(char code) {
    // Stopping at 7 leaves out the string's closing NUL, so '\0' gives DontKnow, not category 7 by
    // position.
    for (int i = 0; i < 7; ++i) {
        if (kCategoryCodes[i] == code) {
            return static_cast<FileCategory>(i);
        }
    }
    return FileCategory::DontKnow;
}

char CodeFromCategory(int category) {
    return category >= 0 && category < 7 ? kCategoryCodes[category] : '\0';
}

} // namespace marlinde
