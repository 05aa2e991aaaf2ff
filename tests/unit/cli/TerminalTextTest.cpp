/*
 * Checks the conversion of text for a terminal, where control characters become visible pictures
 * and bytes that are not valid UTF-8 become U+FFFD.
 */
#include "cli/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace marlinde {
namespace {

TEST(TerminalText, ControlsAreDrawnAndInvalidBytesReplaced) {
    struct Case {
        std::string in;
        std::string out;
    };
    // DEL has its own picture, U+2421, and a tab passes unchanged. Invalid bytes are replaced one
    // by one, so a three-byte surrogate gives three U+FFFD, while the well-formed two-byte C1
    // character gives one.
    const Case cases[] = {
        {"plain text\twith a tab", "plain text\twith a tab"},
        {"\x1b[2J\x1b]0;title\x07", "\xe2\x90\x9b[2J\xe2\x90\x9b]0;title\xe2\x90\x87"}, // ESC, BEL
        {"line\rfake", "line\xe2\x90\x8d"
                       "fake"}, // CR
        {"del\x7f", "del\xe2\x90\xa1"},
        {std::string("nul\0", 4), "nul\xe2\x90\x80"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"}, // valid UTF-8 stays
        {"\xc2\x9b"
         "31m",
         "\xef\xbf\xbd"
         "31m"},                                                  // C1 CSI in UTF-8
        {"bad \xff\xc3 end", "bad \xef\xbf\xbd\xef\xbf\xbd end"}, // invalid bytes
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}, // a surrogate
        {"\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},                 // cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalText(c.in), c.out) << c.in;
}

} // namespace
} // namespace marlinde
