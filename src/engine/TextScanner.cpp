/*
 * Answers for text files from the extension's option bits, comment code and bold code. When a line
 * is shown, its kind decides whether displayKind tries title-word highlighting or moves the text
 * pointer past a leading code.
 */
#include "engine/TextScanner.h"

#include "app/ExtensionAttributes.h"

#include <cctype>

namespace marlinde {

namespace {
// Whether `text` starts with `code` (upper case), ignoring the case of `text`.
bool StartsWithCode(const char* text, const std::string& code) {
    // The NUL test ends the comparison where a text is shorter than the code: with code "REM", the
    // text "re" fails at index 2 and nothing behind it is read.
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (text[i] == '\0' || std::toupper(static_cast<unsigned char>(text[i])) !=
                                   static_cast<unsigned char>(code[i])) {
            return false;
        }
    }
    return !code.empty();
}
} // namespace

bool TextScanner::keepsInitialBlanks() const {
    return (languageOptions_ & ExtensionAttributes::kInitialBlanks) != 0;
}

bool TextScanner::suppressesHeader() const {
    return (languageOptions_ & ExtensionAttributes::kNoHeader) != 0;
}

bool TextScanner::canUpdate() const {
    // Without a comment code a marker could not be a comment of the file.
    return !commentCode_.empty() && Scanner::canUpdate();
}

LineKind TextScanner::displayKind(LineKind kind, const char*& text, const TitleContext& context) {
    switch (kind) {
    case LineKind::Code:
        return boldLength_ < 0 ? TitleWordHighlight(kind, text, context) : kind;
    case LineKind::Highlight:
        if ((languageOptions_ & ExtensionAttributes::kRemoveBoldCode) != 0 &&
            StartsWithCode(text, boldCode_)) {
            // `text` refers to the caller's pointer, so the code is skipped, not erased: with bold
            // code "REM", "rem Build" is shown as " Build", its blank kept.
            text += boldCode_.size();
        }
        return kind;
    case LineKind::BlockComment:
        if ((languageOptions_ & ExtensionAttributes::kRemoveCommentCode) != 0 &&
            StartsWithCode(text, commentCode_)) {
            text += commentCode_.size();
        }
        return kind;
    default:
        return kind;
    }
}

} // namespace marlinde
