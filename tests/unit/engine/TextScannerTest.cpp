/*
 * Paginates one- to three-line sources and checks the kind given to a record, the text and draw
 * kind that come out when that record is shown, and which lines start a new page. Display takes a
 * second path: Drawn reads a record back into the line buffer of the context's scan state, and
 * DrawKind then works on that buffer. The text format is covered first, then the assembler one,
 * and the last two tests check which scanner a format kind selects and how comment and highlight
 * settings change drawing.
 */
#include "ScanTestSupport.h"

#include <gtest/gtest.h>

namespace marlinde::test {
namespace {

// Format kinds, handed to MakeAttributes as its first argument.
constexpr int kText = 6;
constexpr int kAsm = 0;
using K = LineKind;
constexpr std::uint8_t kSuppress = ExtensionAttributes::kSuppressComments;
constexpr std::uint8_t kOnlyBlock = ExtensionAttributes::kOnlyBlockComments;
constexpr std::uint8_t kRemoveComment = ExtensionAttributes::kRemoveCommentCode;
constexpr std::uint8_t kRemoveBold = ExtensionAttributes::kRemoveBoldCode;

// The text as drawn: the line buffer after displayKind, separators as "|",
// without the line end.
std::string Drawn(ZSourceFile& file, int index, int* draw = nullptr) {
    // The position is the sum of the byte counts of the records before this one, so for index 1
    // after "**Heading\n" it is 10.
    std::int32_t offset = 0;
    for (int i = 0; i < index; ++i) {
        offset += file.Record(i)->ByteCount();
    }
    const LineRecord& record = *file.Record(index);
    file.ReadLine(record, offset);
    const ScanState& s = file.Context().scanState;
    const char* text = s.line;
    // DrawKind may move text forward past a removed code, so the length below is measured from
    // text and not from the start of the buffer.
    int kind = file.GetScanner()->DrawKind(record.Kind(), text, TitleContext{});
    if (draw != nullptr) {
        *draw = kind;
    }
    std::string shown = Readable(text, static_cast<int>(s.line + s.length - text));
    // Readable spells the line end out as backslash sequences. The longer form is looked for
    // first, since cutting at \n alone would leave a visible \r behind. With neither present,
    // substr gets npos and keeps everything.
    return shown.substr(0, shown.find("\\r\\n") != std::string::npos ? shown.find("\\r\\n")
                                                                     : shown.find("\\n"));
}

// The code matches in either case and is drawn as configured, so "rem hello" becomes "REM hello".
// It needs no word end ("remark" matches), is ignored inside quotes, and in mid-line splits off a
// comment segment unless kOnlyBlock is set.
TEST(TextScanner, CommentCodes) {
    struct Case {
        const char* source;
        std::uint8_t options;
        K kind;
        const char* drawn;
    };
    const Case cases[] = {
        {"rem hello\n", 0, K::BlockComment, "REM hello"},
        {"rem hello\n", kRemoveComment, K::BlockComment, " hello"},
        {"echo x REM y\n", kOnlyBlock, K::Code, "echo x REM y"},
        {"echo x rem y\n", 0, K::Code, "echo x |REM y"},
        {"\"REM\"\n", 0, K::Code, "\"REM\""},
        {"rem hello\n", kSuppress, K::Code, "rem hello"},
        {"remark\n", 0, K::BlockComment, "REMark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        ScanBench bench;
        ZSourceFile& file =
            bench.Paginate("a.bat", c.source, MakeAttributes(kText, 80, c.options, "REM"));
        ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
        EXPECT_EQ(file.Record(0)->Kind(), c.kind);
        EXPECT_EQ(Drawn(file, 0), c.drawn);
    }
}

TEST(TextScanner, BoldCodes) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate("a.txt", "**Heading\nplain\n",
                                       MakeAttributes(kText, 80, kRemoveBold, "/", "**"));
    int draw = -1;
    EXPECT_EQ(file.Record(0)->Kind(), K::Highlight);
    EXPECT_EQ(Drawn(file, 0, &draw), "Heading");
    EXPECT_EQ(draw, kDrawHighlighted);
    EXPECT_EQ(file.Record(1)->Kind(), K::Code);
    // The removal is part of the line's hash, so switching it marks pages changed.
    LineRecord removed = *file.Record(0);
    LineRecord plain = *file.Record(1);
    ZSourceFile& kept =
        bench.Paginate("a.txt", "**Heading\nplain\n", MakeAttributes(kText, 80, 0, "/", "**"));
    EXPECT_EQ(Drawn(kept, 0), "**Heading");
    // Both hash bytes are joined into one number, so a difference in either is enough.
    EXPECT_NE(removed.Hash0() * 256 + removed.Hash1(),
              kept.Record(0)->Hash0() * 256 + kept.Record(0)->Hash1());
    EXPECT_EQ(plain.Hash0(), kept.Record(1)->Hash0());
}

// A marker is the comment code at the very start of the line followed by ** or *!, and its title
// may be empty. With kSuppress the case of the code must match too: "rem**" is refused for REM,
// but accepted without that option.
TEST(TextScanner, Markers) {
    struct Case {
        const char* line;
        std::uint8_t options;
        const char* code;
        bool marker;
    };
    for (Case c : {Case{"#** Title */", kSuppress, "#", true},
                   Case{"rem** Title */", kSuppress, "REM", false},
                   Case{"REM** Title */", kSuppress, "REM", true},
                   Case{"rem** Title */", 0, "REM", true}, Case{"#*! Group */", 0, "#", true},
                   Case{"#**/", 0, "#", true}, Case{"x #** Title */", 0, "#", false}}) {
        SCOPED_TRACE(c.line);
        ScanBench bench;
        // The "all:" line puts the tested line in record 1, where a marker has to open a second
        // page. That is why a next break exists exactly when the line is a marker.
        ZSourceFile& file = bench.Paginate("m.mak", std::string("all:\n") + c.line + "\n",
                                           MakeAttributes(kText, 80, c.options, c.code));
        EXPECT_EQ(file.Record(1)->Kind() == K::Marker, c.marker);
        EXPECT_EQ(file.FirstBreak()->next != nullptr, c.marker);
    }
    // Without a comment code there are no markers and nothing can be updated.
    ScanBench bench;
    ZSourceFile& dash = bench.Paginate("n.txt", "x\n", MakeAttributes(kText, 80, 0, "-"));
    EXPECT_TRUE(dash.CanUpdate());
    char buffer[Scanner::kMaxMarkerLength];
    PageBreak node{};
    node.kind = kGroupTopicBreak;
    char title[] = "Build";
    node.title = title;
    node.titleLength = 5;
    int length = dash.GetScanner()->formatMarker(buffer, node);
    // The string is built from the returned length. A group break is written with *! where the
    // title markers above use **.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), "-*! Build */\r\n");
    ExtensionAttributes bare = MakeAttributes(kText);
    bare.setCommentCode("");
    EXPECT_FALSE(bench.Paginate("n.txt", "x\n", bare).CanUpdate());
}

TEST(TextScanner, OptionsAndAssembler) {
    ScanBench bench;
    // The same option bits 0x30 switch on both settings for text, yet neither for the assembler
    // file below.
    ZSourceFile& text = bench.Paginate("o.txt", "x\n", MakeAttributes(kText, 80, 0x30, "#"));
    EXPECT_TRUE(text.KeepsInitialBlanks());
    EXPECT_TRUE(text.SuppressesHeader());
    // Assembler: comment segment, no bold lines, headings by title words.
    ZSourceFile& asmFile =
        bench.Paginate("a.asm", "start:  mov ax,1 ; init\n;** start up */\nstart: nop\n",
                       MakeAttributes(kAsm, 80, 0x30, ";", "ST"));
    EXPECT_FALSE(asmFile.KeepsInitialBlanks());
    EXPECT_FALSE(asmFile.SuppressesHeader());
    // The line begins with "start" and the bold code is ST, but it stays Code.
    EXPECT_EQ(asmFile.Record(0)->Kind(), K::Code);
    EXPECT_EQ(Drawn(asmFile, 0), "start:  mov ax,1 |; init");
    // The last break is the one opened by the marker titled "start up". Its word "start" also
    // begins the line, so a record of kind Code is drawn highlighted.
    TitleContext context{asmFile.LastBreak(), true, false};
    std::string line = std::string("start: nop") + std::string(2, '\0');
    const char* p = line.data();
    EXPECT_EQ(asmFile.GetScanner()->DrawKind(K::Code, p, context), kDrawHighlighted);
}

TEST(Scanner, FactoryMapsEveryFormatKind) {
    const char* expected[16] = {" ", " ",        " ",     " dump",   " ", " ", " ", " listing",
                                " ", " listing", " dump", " precis", " ", " ", " ", " "};
    for (int kind = 0; kind < 16; ++kind) {
        ScanBench bench;
        // Kinds above 6 are set afterwards through setFormatKind, with the attributes of kind 6 as
        // their base.
        ExtensionAttributes a = MakeAttributes(kind <= 6 ? kind : 6);
        a.setFormatKind(kind);
        ZSourceFile file(bench.context, bench.dir.path(), "f", a);
        // PrepareScan is enough to create the scanner, so no file named f has to be written.
        file.PrepareScan();
        ASSERT_NE(file.GetScanner(), nullptr);
        std::string name = "Test file" + std::string(expected[kind]);
        // A lone blank in the table means no suffix: kind 0 gives "Test file", kind 3 "Test file
        // dump".
        if (name.back() == ' ') {
            name.pop_back();
        }
        EXPECT_EQ(file.PrintName(), name) << kind;
        EXPECT_EQ(file.GetScanner()->acceptsBinary(), kind == 3 || kind == 10) << kind;
    }
}

TEST(Scanner, DescribeAndDrawKinds) {
    ScanBench bench;
    ExtensionAttributes a = MakeAttributes(2);
    ZSourceFile& file = bench.Paginate("d.c", "x;\n", a);
    EXPECT_EQ(file.Describe(80, 63, 4), "80x63 Test file, tab 4.");
    struct Case {
        int style;
        bool highlight;
        K kind;
        int draw;
    };
    // Style 0 draws line comments as normal text, 1 colours line and block comments, and 2 colours
    // line comments but not block ones. Highlight lines need the highlight flag, while blank lines
    // and markers keep their own draw kinds without it.
    for (Case c :
         {Case{1, true, K::LineComment, kDrawComment}, Case{0, true, K::LineComment, kDrawNormal},
          Case{1, true, K::BlockComment, kDrawComment}, Case{2, true, K::BlockComment, kDrawNormal},
          Case{2, true, K::LineComment, kDrawComment}, Case{1, false, K::Highlight, kDrawNormal},
          Case{1, true, K::Highlight, kDrawHighlighted}, Case{0, false, K::Blank, kDrawBlank},
          Case{0, false, K::Marker, kDrawPageBreak}, Case{0, false, K::Code, kDrawNormal}}) {
        a.setCommentStyle(c.style);
        a.setHighlightFunctions(c.highlight);
        // Paginated again after the setters, so that the file is built from the changed
        // attributes.
        ZSourceFile& f = bench.Paginate("d.c", "x;\n", a);
        const char* text = "";
        EXPECT_EQ(f.GetScanner()->DrawKind(c.kind, text, TitleContext{}), c.draw)
            << c.style << " " << static_cast<int>(c.kind);
    }
}

} // namespace
} // namespace marlinde::test
