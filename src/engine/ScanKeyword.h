#pragma once

namespace marlinde {

// Keyword tests of the language scanners: a word matched case-insensitively
// and followed by a blank, a control character or the end of the text.
class ScanKeyword {
public:
    // True when `p` starts with `upperWord` in any case and the byte after it
    // is below 33. Stops at the first mismatch, so it never reads past a NUL.
    static bool At(const char* text, const char* upperWord) {
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        for (; *upperWord != '\0'; ++p, ++upperWord) {
            unsigned char c = *p;
            if (c >= 'a' && c <= 'z')
                c = static_cast<unsigned char>(c - 'a' + 'A');
            if (c != static_cast<unsigned char>(*upperWord))
                return false;
        }
        return *p < 33;
    }
};

} // namespace marlinde
