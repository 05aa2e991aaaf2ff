/*
 * Checks how C sources are split into lines, comments and page break markers. Most tests paginate
 * a short text on a ScanBench and then look at the file's records, its list of breaks or its lines
 * as ShownLines renders them. Comment state runs from one line to the next, so lines are read in
 * file order. The kCMarkers option decides how markers are written and which titles are allowed,
 * and kExtraBlockComments how lines holding just a "//" comment are counted.
 */
#include "ScanTestSupport.h"

#include "engine/CScanner.h"

#include <gtest/gtest.h>

namespace marlinde::test {
namespace {

constexpr int kC = 2;
constexpr std::uint8_t kCMarkers = ExtensionAttributes::kCMarkers;
constexpr std::uint8_t kExtra = ExtensionAttributes::kExtraBlockComments;

// A copy of one page break that a test can compare without following the file's linked nodes.
struct Break {
    int kind;
    std::string title;
    int offset;
    int length;
};

std::vector<Break> Breaks(const ZSourceFile& file) {
    std::vector<Break> breaks;
    // Starts at the second node, because the first is there even when the text holds no marker.
    for (const PageBreak* b = file.FirstBreak()->next; b != nullptr; b = b->next) {
        // The title is taken by its length, not up to a NUL, and a break without a title gives an
        // empty string.
        breaks.push_back(
            {b->kind, b->title ? std::string(b->title, b->titleLength) : "", b->offset, b->length});
    }
    return breaks;
}

TEST(CScanner, MarkerLines) {
    struct Case {
        const char* line;
        std::uint8_t options;
        int kind; // -1: not a marker
        const char* title;
    };
    const Case cases[] = {
        {"/**/", 0, kHardBreak, ""},
        {"//*/", 0, kHardBreak, ""},
        {"/** */", 0, -1, ""},
        {"/***/", 0, -1, ""},
        {"//* Main loop */", 0, kTopicBreak, "Main loop"},
        {"/** Main loop */", 0, kTopicBreak, "Main loop"},
        {"//* Main loop */", kCMarkers, kTopicBreak, "Main loop"},
        {"/*! Setup */", 0, kGroupTopicBreak, "Setup"},
        {"//! Setup */  \t", 0, kGroupTopicBreak, "Setup"},
        {"/*/ Slash */", 0, -1, ""},
        {"/**Tight */", 0, -1, ""},
        {"/** Tight*/", 0, -1, ""},
        {"/*x Other */", 0, -1, ""},
        {" /** Indented */", 0, -1, ""},
        {"/** a */ b */", 0, -1, ""}, // a comment segment inside the title
        {"/** a/b//c */", kCMarkers, -1, ""},
        {"/** a/b//c */", 0, kTopicBreak, "a/b//c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScanBench bench;
        // The "x;" line in front puts the line under test at record 1 and offset 3.
        ZSourceFile& file = bench.Paginate("m.c", std::string("x;\n") + c.line + "\ny;\n",
                                           MakeAttributes(kC, 80, c.options));
        ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
        std::vector<Break> breaks = Breaks(file);
        if (c.kind < 0) {
            EXPECT_TRUE(breaks.empty());
            EXPECT_NE(file.Record(1)->Kind(), LineKind::Marker);
            continue;
        }
        ASSERT_EQ(breaks.size(), 1u);
        EXPECT_EQ(breaks[0].kind, c.kind);
        EXPECT_EQ(breaks[0].title, c.title);
        EXPECT_EQ(breaks[0].offset, 3);
        EXPECT_EQ(breaks[0].length, static_cast<int>(std::string(c.line).size()) + 1);
        EXPECT_EQ(file.Record(1)->Kind(), LineKind::Marker);
        // The OR is zero only if both hashes are, so a marker line carries no hash.
        EXPECT_EQ(file.Record(1)->Hash0() | file.Record(1)->Hash1(), 0);
    }
}

TEST(CScanner, MarkerInsideABlockCommentKeepsItOpen) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate(
        "b.c", "/* start\n//* Inside */\nstill comment\n*/\ncode();\n", MakeAttributes(kC));
    std::vector<ShownLine> lines = ShownLines(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1].kind, LineKind::Marker);
    EXPECT_EQ(lines[2].kind, LineKind::BlockComment);
    EXPECT_EQ(lines[3].kind, LineKind::BlockComment);
    EXPECT_EQ(lines[4].kind, LineKind::Code);
}

TEST(CScanner, TitleLengthLimit) {
    // Width 40: at most 40 - 7 = 33 characters.
    for (int length : {33, 34}) {
        ScanBench bench;
        std::string line = "//* " + std::string(static_cast<std::size_t>(length), 't') + " */\n";
        ZSourceFile& file = bench.Paginate("t.c", "x;\n" + line, MakeAttributes(kC, 40));
        EXPECT_EQ(Breaks(file).size(), length == 33 ? 1u : 0u) << length;
        int position = -1;
        std::string title(static_cast<std::size_t>(length), 't');
        // The check for a typed title has to draw the same line as pagination; otherwise a title
        // could be accepted and its marker then not recognised.
        EXPECT_EQ(file.ValidateTitle(title.data(), length, position), length == 33 ? 0 : 1139);
        if (length == 34) {
            // The position is the index of the first character too many: with 33 allowed, 0 to 32
            // fit.
            EXPECT_EQ(position, 33);
        }
    }
}

TEST(CScanner, CMarkerTitlesMustNotHoldCommentDelimiters) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate("t.c", "x;\n", MakeAttributes(kC, 80, kCMarkers));
    struct Case {
        const char* title;
        int result;
        int position;
    };
    // The position is where the first delimiter starts: in "a/b//c" the single slash at 1 is
    // allowed and the "//" at 3 is reported.
    for (Case c : {Case{"a/b//c", 1140, 3}, Case{"a*/b", 1140, 1}, Case{"x /* y", 1140, 2},
                   Case{"plain", 0, 0}}) {
        int position = 0;
        EXPECT_EQ(
            file.ValidateTitle(c.title, static_cast<int>(std::string(c.title).size()), position),
            c.result)
            << c.title;
        EXPECT_EQ(position, c.position) << c.title;
    }
    ScanBench plain;
    ZSourceFile& cpp = plain.Paginate("t.c", "x;\n", MakeAttributes(kC));
    int position = 0;
    EXPECT_EQ(cpp.ValidateTitle("a*/b", 4, position), 0);
}

TEST(CScanner, WritesMarkersInTheStyleOfItsOption) {
    ScanBench bench;
    // formatMarker is given no size, so the buffer has to have the full kMaxMarkerLength.
    char buffer[Scanner::kMaxMarkerLength];
    PageBreak node{};
    char title[] = "a*/b";
    // The node only points to the title, so the array has to live as long as the node is used.
    node.title = title;
    node.titleLength = 4;
    struct Case {
        std::uint8_t options;
        int kind;
        const char* text;
    };
    for (Case c :
         {Case{0, kTopicBreak, "//* a*/b */\r\n"}, Case{0, kGroupTopicBreak, "//! a*/b */\r\n"},
          Case{0, kHardBreak, "//*/\r\n"}, Case{kCMarkers, kTopicBreak, "/** a*/b */\r\n"},
          Case{kCMarkers, kGroupTopicBreak, "/*! a*/b */\r\n"},
          Case{kCMarkers, kHardBreak, "/**/\r\n"}, Case{0, kSoftBreak, ""}}) {
        ZSourceFile& file = bench.Paginate("w.c", "x;\n", MakeAttributes(kC, 80, c.options));
        node.kind = static_cast<std::uint8_t>(c.kind);
        int length = file.GetScanner()->formatMarker(buffer, node);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), c.text);
    }
}

TEST(CScanner, StringsAndComments) {
    struct Case {
        const char* source;
        std::uint8_t options;
        std::vector<LineKind> kinds;
        std::vector<std::string> texts; // empty: not checked
    };
    using K = LineKind;
    // In the expected texts "|" marks a change between code and comment. A backslash pair before a
    // quote does not escape it, so the string "a\\" ends there. A double quote between single
    // quotes starts a string too, which keeps the comment behind it in one piece with the code;
    // the next line starts afresh. With kExtra a "//" line counts as a block comment only if no
    // code comes before it.
    const Case cases[] = {
        {"printf(\"/* not a comment */\");\n",
         0,
         {K::Code},
         {"printf(\"/* not a comment */\");\\n"}},
        {"s = \"a\\\"b\"; // x\n", 0, {K::Code}, {"s = \"a\\\"b\"; |// x\\n"}},
        {"s = \"a\\\\\"; // x\n", 0, {K::Code}, {"s = \"a\\\\\"; |// x\\n"}},
        {"c = '\"'; /* x */\nnext; /* y */\n",
         0,
         {K::Code, K::Code},
         {"c = '\"'; /* x */\\n", "next; |/* y */|\\n"}},
        {"/* start\ncode();\nend */\nafter;\n",
         0,
         {K::BlockComment, K::BlockComment, K::BlockComment, K::Code},
         {}},
        {"// note\nx++; // note\n",
         kExtra,
         {K::BlockComment, K::Code},
         {"// note\\n", "x++; |// note\\n"}},
        {"// note\n", 0, {K::LineComment}, {}},
        {"/* a */ b\n", 0, {K::BlockComment}, {"/* a */| b\\n"}},
        {"\n   \t\n", 0, {K::Blank, K::Blank}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ScanBench bench;
        ZSourceFile& file = bench.Paginate("s.c", c.source, MakeAttributes(kC, 80, c.options));
        std::vector<ShownLine> lines = ShownLines(file);
        // Ends the test on a different count, since the loop below indexes the expected kinds by
        // line.
        ASSERT_EQ(lines.size(), c.kinds.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].kind, c.kinds[i]) << i;
            if (!c.texts.empty()) {
                EXPECT_EQ(lines[i].text, c.texts[i]) << i;
            }
        }
    }
}

TEST(CScanner, OpenerInTheLastColumnMovesToTheNextLine) {
    ScanBench bench;
    // Width 20: "/*" would start in column 20, with one column left.
    std::string line = std::string(19, 'x') + "/* c */\n";
    std::vector<ShownLine> lines = ShownLines(bench.Paginate("o.c", line, MakeAttributes(kC, 20)));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].bytes, 19);
    // The short rest ends under the end of the first part: 19 - 7 = 12 in.
    EXPECT_EQ(lines[1].inset, 8);
    // The 12 blanks are added for display; the source has none between the x's and the comment.
    EXPECT_EQ(lines[1].text, std::string(12, ' ') + "/* c */|\\n");
    EXPECT_EQ(lines[1].kind, LineKind::BlockComment);
}

TEST(CScanner, ContinuationIsNeverAMarker) {
    ScanBench bench;
    // The second piece of this line reads like a marker.
    std::string line = std::string(30, 'x') + " //* Title */\n";
    ZSourceFile& file = bench.Paginate("c.c", line, MakeAttributes(kC, 32));
    EXPECT_TRUE(Breaks(file).empty());
    ASSERT_EQ(file.RecordCount(), 2);
    EXPECT_NE(file.Record(1)->Kind(), LineKind::Marker);
}

TEST(CScanner, MarkersMayNotFollowALineEndingInsideABlockComment) {
    for (std::uint8_t options : {std::uint8_t{0}, kCMarkers}) {
        ScanBench bench;
        // A blank line takes the state of the line before it (its record cannot tell).
        ZSourceFile& file = bench.Paginate("p.c", "/* open\n\nclosed */\n\n// note\n",
                                           MakeAttributes(kC, 80, options | kExtra));
        std::vector<ShownLine> lines = ShownLines(file); // leaves the last line rescanned
        ASSERT_EQ(lines.size(), 5u);
        std::int32_t offset = 0;
        std::vector<bool> allowed;
        for (int i = 0; i < 5; ++i) {
            // The lines are read from the first on with a running offset, because a blank line
            // gets its state from the line read before it. MarkerAllowedAfterCurrent then answers
            // for the line just read.
            file.ReadLine(*file.Record(i), offset);
            offset += file.Record(i)->ByteCount();
            allowed.push_back(file.MarkerAllowedAfterCurrent());
        }
        // A "//" line counted as a block comment cannot be told, on its own,
        // from one inside a real block comment: the safe answer is no.
        EXPECT_EQ(allowed, (std::vector<bool>{false, false, true, true, false})) << int(options);
        // The line asked about stays rescanned for the caller.
        EXPECT_EQ(lines[4].text,
                  Readable(file.Context().scanState.line, file.Context().scanState.length));
    }
}

TEST(CScanner, MarkersMayNotFollowALineEndingInABackslash) {
    struct Case {
        const char* text;
        std::vector<bool> allowed; // after each line
    };
    // The last character before the line end and its blanks decides, so even a doubled backslash
    // at the end joins the next line, while one inside the line does not. "\r\n" counts as the
    // line end just like "\n".
    const Case cases[] = {
        // The compiler joins the next line to a macro or string ending in "\".
        {"#define X a \\\nb\n", {false, true}},
        {"s = \"a\\\r\nb\";\r\n", {false, true}},
        {"#define Y a \\ \t\r\nb\n", {false, true}}, // blanks after it: still joined
        {"// C:\\\\\nx;\n", {false, true}},          // a line comment is joined too
        // A blank line ends the joined line (unlike an open comment).
        {"#define Z \\\n\nint z;\n", {false, true, true}},
        {"t = \"a\\\\\" b;\n", {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Joining does not depend on the marker style, so both give the same answers.
        for (std::uint8_t options : {std::uint8_t{0}, kCMarkers}) {
            ScanBench bench;
            ZSourceFile& file = bench.Paginate("j.c", c.text, MakeAttributes(kC, 80, options));
            ASSERT_EQ(file.RecordCount(), static_cast<int>(c.allowed.size()));
            std::int32_t offset = 0;
            std::vector<bool> allowed;
            for (int i = 0; i < file.RecordCount(); ++i) {
                file.ReadLine(*file.Record(i), offset);
                offset += file.Record(i)->ByteCount();
                allowed.push_back(file.MarkerAllowedAfterCurrent());
            }
            EXPECT_EQ(allowed, c.allowed) << int(options);
        }
    }
}

TEST(CScanner, TitleWordsHighlightHeadingsOfTheirTopic) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate(
        "h.c", "x;\n//* ParseLine routines */\nint ParseLine(char *s)\n", MakeAttributes(kC));
    // The text has a single marker, so the last break is its topic.
    const PageBreak* topic = file.LastBreak();
    Scanner& scanner = *file.GetScanner();
    struct Case {
        const char* text;
        TitleContext context;
        int draw;
    };
    TitleContext onPage{topic, true, false};
    // A line is highlighted if it starts in the first column and has a title word among its first
    // five words. Case is ignored, but the word has to match whole, so "ParseLines" does not
    // count. The last two cases differ from onPage in one flag each, and either is enough to
    // switch highlighting off.
    for (Case c : {Case{"int ParseLine(char *s)", onPage, kDrawHighlighted},
                   Case{"static int parseline(void)", onPage, kDrawHighlighted},
                   Case{" int ParseLine(char *s)", onPage, kDrawNormal},
                   Case{"a b c d e ParseLine", onPage, kDrawNormal}, // sixth word
                   Case{"int ParseLines(void)", onPage, kDrawNormal},
                   Case{"int ParseLine(char *s)", TitleContext{topic, false, false}, kDrawNormal},
                   Case{"int ParseLine(char *s)", TitleContext{topic, true, true}, kDrawNormal}}) {
        // DrawKind gets no length, so the text has to carry its own end; two NULs are added for
        // that.
        std::string line = std::string(c.text) + std::string(2, '\0');
        const char* text = line.data();
        EXPECT_EQ(scanner.DrawKind(LineKind::Code, text, c.context), c.draw) << c.text;
    }
    // The cache follows a title edited in place.
    char other[] = "Other things";
    // A copy, so that the file's own break keeps its title; the text and its length have to be
    // changed together.
    PageBreak edited = *topic;
    edited.title = other;
    edited.titleLength = 12;
    std::string line = std::string("int ParseLine(void)") + std::string(2, '\0');
    const char* text = line.data();
    // The same scanner highlighted ParseLine for the old title, so words kept from it would show
    // up here as a highlight.
    EXPECT_EQ(scanner.DrawKind(LineKind::Code, text, TitleContext{&edited, true, false}),
              kDrawNormal);
}

} // namespace
} // namespace marlinde::test
