/*
 * Pins the layout of a dump line: the offset in decimal and hexadecimal, sixteen bytes in four
 * groups, and the same bytes as characters. Line formats through a buffer and checks the width for
 * every caller, so the tests compare content only.
 */
#include "engine/DumpLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace marlinde {
namespace {

std::string Line(long long offset, const std::string& bytes) {
    char out[DumpLine::Width + 1];
    int n = DumpLine::Format(out, offset, reinterpret_cast<const unsigned char*>(bytes.data()),
                             bytes.size());
    EXPECT_EQ(n, DumpLine::Width);
    // Catches a zero byte copied raw into the text, which would end the string early although n is
    // right.
    EXPECT_EQ(std::strlen(out), static_cast<size_t>(DumpLine::Width));
    return out;
}

TEST(DumpLine, HeadingIsAsWideAsADataLine) {
    EXPECT_EQ(std::strlen(DumpLine::Heading()), static_cast<size_t>(DumpLine::Width));
}

TEST(DumpLine, FullAndPartialLines) {
    std::string hello = std::string("Hello World\r\n") + std::string(3, '\0');
    EXPECT_EQ(Line(16, hello),
              "       16 00000010 | 48656C6C 6F20576F 726C640D 0A000000 | Hello World.....");
    // A short last line pads its missing groups with blanks, so the character
    // column stays where the heading puts it.
    EXPECT_EQ(Line(768, "A"),
              "      768 00000300 | 41" + std::string(34, ' ') + "| A" + std::string(15, ' '));
    // Of these bytes 80, FF and 1F become dots, while 7F and the space are shown as they are.
    EXPECT_EQ(Line(0, "\x7f\x80\xff\x1f "), "        0 00000000 | 7F80FF1F 20" +
                                                std::string(25, ' ') + "| \x7f... " +
                                                std::string(11, ' '));
    EXPECT_EQ(Line(0, "").substr(0, 21), "        0 00000000 | ");
}

TEST(DumpLine, ColumnsLineUpWithTheHeading) {
    std::string heading = DumpLine::Heading();
    // Nine decimal places and a blank put the hexadecimal offset at column 10; the bytes start at
    // 21, take 4 * 8 + 3 = 35 columns, and a three-character divider puts the text at 59.
    std::string line = Line(0xABCDEF, std::string(16, 'x'));
    EXPECT_EQ(heading.find('|'), std::string::npos);
    EXPECT_EQ(line.substr(59), std::string(16, 'x'));
    EXPECT_EQ(heading.substr(59), "0123456789ABCDEF");
    EXPECT_EQ(line.substr(10, 8), "00ABCDEF");
    EXPECT_EQ(heading.substr(21, 8), "0.1.2.3.");
    EXPECT_EQ(line.substr(21, 8), "78787878");
}

} // namespace
} // namespace marlinde
