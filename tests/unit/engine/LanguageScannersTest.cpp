/*
 * Pins how source lines are classified, split into comment segments and given page-break markers
 * in Pascal, Fortran and Basic, and how binary files are shown as a dump or a precis. A case feeds
 * text through ScanBench::Paginate, then looks at the line records, at the segments from
 * ShownLines or at the text Marker gets from the file's scanner. Kinds are fixed during
 * pagination, but questions about a single line need ReadLine first, with that record's start
 * offset. The precis cases also depend on TMPDIR, which has to be set before pagination writes the
 * temporary text.
 */
#include "ScanTestSupport.h"

#include "cli/ShowCommand.h"
#include "engine/DumpLine.h"
#include "engine/PrecisScanner.h"
#include "engine/ZPageIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <sys/stat.h>

namespace marlinde::test {
namespace {

// Format numbers handed to MakeAttributes; the format decides which scanner the file gets. The
// listing, dump and precis formats have names in ExtensionAttributes instead.
constexpr int kBasic = 1;
constexpr int kFortran = 4;
constexpr int kPascal = 5;

std::vector<LineKind> Kinds(ZSourceFile& file) {
    std::vector<LineKind> kinds;
    for (int i = 0; i < file.RecordCount(); ++i) {
        kinds.push_back(file.Record(i)->Kind());
    }
    return kinds;
}

// Formats a marker from a break node that is never linked into the file, so the file's own break
// list stays as it was. The offset matters even so: the Fortran scanner picks its comment leader
// by it.
std::string Marker(ZSourceFile& file, std::int32_t offset, int kind, const char* title) {
    PageBreak node{};
    node.offset = offset;
    node.kind = static_cast<std::uint8_t>(kind);
    node.title = const_cast<char*>(title);
    // The length is a single byte, so a title over 255 bytes would wrap round. A null title, as
    // used for hard breaks, must not reach strlen.
    node.titleLength = static_cast<std::uint8_t>(title != nullptr ? std::strlen(title) : 0);
    char buffer[Scanner::kMaxMarkerLength];
    int n = file.GetScanner()->formatMarker(buffer, node);
    // The string is cut by the returned length, so it does not depend on a terminator in the
    // buffer.
    return std::string(buffer, static_cast<std::size_t>(n));
}

// One source line and the kind each scanner must give it, with whether its
// file has a topic break (for the marker cases).
struct LineCase {
    int formatKind;
    const char* line;
    LineKind kind;
};

TEST(LanguageScanners, ClassifyLines) {
    const LineKind C = LineKind::Code, H = LineKind::Highlight, K = LineKind::BlockComment,
                   M = LineKind::Marker, L = LineKind::LineComment;
    // Several rows are near misses of each other. "REMARK = 2" and "functions := 1;" only start
    // with a keyword and stay code, and "(** Set {x} *)" has the shape of a marker but a brace in
    // its title, so it is a plain comment. A Pascal comment in the first column gives
    // BlockComment, while the indented "{ procedure Init; }" counts as code.
    const LineCase cases[] = {
        {kPascal, "x := '(* not a comment *)';", C},
        {kPascal, "  procedure Init;", H},
        {kPascal, "  { procedure Init; }", C},
        {kPascal, "Function F(x: Integer): Integer;", H},
        {kPascal, "functions := 1;", C},
        {kPascal, "(** Parser *)", M},
        {kPascal, "{** Parser }", K},
        {kPascal, "{** Parser *)", K},
        {kPascal, "(** Set {x} *)", K},
        {kPascal, "// procedure Old; { not opened", L},
        {kPascal, "  x := 1; // (* not opened", C},
        {kPascal, "s := '// not a comment';", C},
        {kFortran, "      X = '!' ", C},
        {kFortran, "C     comment", K},
        {kFortran, "     !  continued", C},
        {kFortran, "      REAL FUNCTION AREA(R)", H},
        {kFortran, "      RECURSIVE INTEGER FUNCTION F(N)", H},
        {kFortran, "      PURE RECURSIVE INTEGER FUNCTION F(N)", C},
        {kFortran, "      A = B + FUNCTION", C},
        {kFortran, "      CALL SUBROUTINE X", C},
        {kFortran, "      END FUNCTION", C},
        {kFortran, "C** Setup */", M},
        {kFortran, "*** Setup */", M},
        {kBasic, "PRINT \"It's\"", C},
        {kBasic, "10 REM start", C},
        {kBasic, "REM start", K},
        {kBasic, "REMARK = 2", C},
        {kBasic, "SUB Main", H},
        {kBasic, "  Function Area (R)", H},
        {kBasic, "CALL SUB1", C},
        {kBasic, "' note", K},
        {kBasic, "'** Title */", M},
        {kBasic, "REM ** Title */", K},
    };
    for (const LineCase& c : cases) {
        ScanBench bench;
        // The line "x" in front makes the tested line record 1 instead of the first line of the
        // file. The count of 2 below shows that it was neither wrapped nor joined to its
        // neighbour.
        ZSourceFile& file =
            bench.Paginate("f", std::string("x\n") + c.line + "\n", MakeAttributes(c.formatKind));
        ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated) << c.line;
        ASSERT_EQ(file.RecordCount(), 2) << c.line;
        EXPECT_EQ(file.Record(1)->Kind(), c.kind) << c.formatKind << ": " << c.line;
    }
}

TEST(LanguageScanners, CommentSegmentsAreSeparated) {
    ScanBench bench;
    ZSourceFile& basic = bench.Paginate("a.bas", "X = 1: REM set\nX = 1 ' note\nREMARK = 2\n",
                                        MakeAttributes(kBasic));
    std::vector<ShownLine> lines = ShownLines(basic);
    // The bar marks a segment boundary, and the line end belongs to the last segment. "REMARK" in
    // the third line must stay in one piece although it begins with REM.
    EXPECT_EQ(lines[0].text, "X = 1: |REM set\\n");
    EXPECT_EQ(lines[1].text, "X = 1 |' note\\n");
    EXPECT_EQ(lines[2].text, "REMARK = 2\\n");
    // Each Pascal comment ends at its own closer only, and the code after it
    // is code again; "//" runs to the end of the line.
    ZSourceFile& pascal = bench.Paginate("a.pas", "x; { a *) y; } z; (* b } c *) d; // e } *)\n",
                                         MakeAttributes(kPascal));
    EXPECT_EQ(ShownLines(pascal)[0].text, "x; |{ a *) y; }| z; |(* b } c *)| d; |// e } *)\\n");
}

TEST(LanguageScanners, PascalCommentsRunOverLines) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate("a.pas", "x := 1; { one\n  two\n\n  three }\ny := 2;\n",
                                       MakeAttributes(kPascal));
    // The empty line inside the comment is Blank, not BlockComment, yet the comment goes on after
    // it. A line that starts inside a comment keeps BlockComment even when the comment closes on
    // it.
    EXPECT_EQ(Kinds(file),
              (std::vector<LineKind>{LineKind::Code, LineKind::BlockComment, LineKind::Blank,
                                     LineKind::BlockComment, LineKind::Code}));
    // A marker's "*)" means nothing inside a "{" comment, so it may go there;
    // it would close a "(*" comment, so none may go inside one.
    file.ReadLine(*file.Record(0), 0);
    // The answer concerns the line read last, so each check needs its own ReadLine first. The
    // second argument is the record's start: "x := 1; { one" and its line end take 14 bytes, which
    // puts record 1 at 14.
    EXPECT_TRUE(file.MarkerAllowedAfterCurrent());
    file.ReadLine(*file.Record(1), 14);
    EXPECT_TRUE(file.MarkerAllowedAfterCurrent());
    // The four lines start at 0, 20, 32 and 42. The first closes its own comment, so a marker may
    // follow. The second opens "(*" and its brace closes nothing, so markers are barred until the
    // "*)" on the last line.
    ZSourceFile& star = bench.Paginate(
        "b.pas", "x := 1; (* one } *)\ny; (* two }\n  three }\nz *)\n", MakeAttributes(kPascal));
    EXPECT_EQ(Kinds(star), (std::vector<LineKind>{LineKind::Code, LineKind::Code,
                                                  LineKind::BlockComment, LineKind::BlockComment}));
    star.ReadLine(*star.Record(0), 0);
    EXPECT_TRUE(star.MarkerAllowedAfterCurrent());
    star.ReadLine(*star.Record(1), 20);
    EXPECT_FALSE(star.MarkerAllowedAfterCurrent());
    star.ReadLine(*star.Record(2), 32);
    EXPECT_FALSE(star.MarkerAllowedAfterCurrent());
    star.ReadLine(*star.Record(3), 42);
    EXPECT_TRUE(star.MarkerAllowedAfterCurrent());
}

TEST(LanguageScanners, PascalTitlesAndMarkers) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate("a.pas", "x;\n", MakeAttributes(kPascal, 40));
    // Each row gives the message number ValidateTitle must return, 0 for an accepted title, and
    // the index of the offending character. In "Set {x}" that is 6, the closing brace, not 4, the
    // opening one; in "a *) b { c" it is 2, where "*)" starts. With a line width of 40, "(** " and
    // " *)" take seven columns, which leaves 33 for the title; a longer one is refused at index
    // 33, the first character without room.
    struct {
        const char* title;
        int id, position;
    } cases[] = {{"Set {x}", 1147, 6},
                 {"Set (*x*)", 1147, 4},
                 {"a *) b { c", 1147, 2},
                 {"ok (x)", 0, 0},
                 {"33 characters, the most at 40 ...", 0, 0},
                 {"34 characters, one more than 40 ...", 1139, 33}};
    for (const auto& c : cases) {
        // Reset for every case, so an accepted title has to end with 0 and cannot pass on a
        // position left by the row before.
        int position = 0;
        EXPECT_EQ(file.ValidateTitle(c.title, static_cast<int>(std::strlen(c.title)), position),
                  c.id)
            << c.title;
        EXPECT_EQ(position, c.position) << c.title;
    }
    // The character after the opening "(*" tells the kinds apart: "*" for a topic and "!" for a
    // group topic. A hard break has no title and closes at once. Each marker brings its own CR LF.
    EXPECT_EQ(Marker(file, 0, kTopicBreak, "Parser"), "(** Parser *)\r\n");
    EXPECT_EQ(Marker(file, 0, kGroupTopicBreak, "Parser"), "(*! Parser *)\r\n");
    EXPECT_EQ(Marker(file, 0, kHardBreak, nullptr), "(**)\r\n");
}

TEST(LanguageScanners, FortranFreeFormDirective) {
    ScanBench bench;
    std::string source = "C     fixed\n"
                         "$FREEFORM\n"
                         "C = 1\n"
                         "\"quoted\n"
                         "$FREEFORM\n";
    ZSourceFile& file = bench.Paginate("a.f", source, MakeAttributes(kFortran));
    // "C = 1" is the telling line: in fixed form a C in the first column makes a comment, but
    // after the directive it is an assignment. The line that starts with a quote is code here
    // because the quote option is off.
    EXPECT_EQ(Kinds(file), (std::vector<LineKind>{LineKind::BlockComment, LineKind::Code,
                                                  LineKind::Code, LineKind::Code, LineKind::Code}));
    // Markers written later take the leader of the form at their place: up
    // to the directive line the fixed form, after it the free form.
    EXPECT_EQ(Marker(file, 0, kTopicBreak, "Setup"), "C** Setup */\r\n");
    // The directive line starts at 12 and the line after it at 22. A marker at 12 lands in front
    // of the directive and is still fixed form; one at 22 is free form.
    EXPECT_EQ(Marker(file, 12, kHardBreak, nullptr), "C**/\r\n");
    EXPECT_EQ(Marker(file, 22, kGroupTopicBreak, "Main"), "!*! Main */\r\n");
    ZSourceFile& quotes = bench.Paginate(
        "b.f", source, MakeAttributes(kFortran, 80, ExtensionAttributes::kQuoteComments));
    // The same text again with the quote option on: only now does a leading quote make a comment.
    EXPECT_EQ(quotes.Record(3)->Kind(), LineKind::BlockComment);
    ZSourceFile& fixed = bench.Paginate("c.f", "      X = 1\n", MakeAttributes(kFortran));
    // Offset 12 is the end of this file. Without a directive the fixed form holds right up to
    // there.
    EXPECT_EQ(Marker(fixed, 12, kTopicBreak, "Setup"), "C** Setup */\r\n");
}

TEST(LanguageScanners, BasicMarkersIgnoreTheProfilesCommentCode) {
    ScanBench bench;
    ZSourceFile& file = bench.Paginate("a.bas", "X = 1\n", MakeAttributes(kBasic, 80, 0, "REM"));
    EXPECT_EQ(Marker(file, 0, kTopicBreak, "Start"), "'** Start */\r\n");
}

TEST(LanguageScanners, FormatsOwnNamesAndRights) {
    struct {
        int formatKind;
        const char* printName;
        // Two separate rights. A listing may not be updated but still counts as editable, whereas
        // a dump and a precis are neither.
        bool canUpdate, isEditable;
    } cases[] = {
        {kPascal, "Test file", true, true},
        {kFortran, "Test file", true, true},
        {kBasic, "Test file", true, true},
        {ExtensionAttributes::kListing, "Test file listing", false, true},
        {ExtensionAttributes::kDump, "Test file dump", false, false},
        {ExtensionAttributes::kPrecis, "Test file precis", false, false},
    };
    for (const auto& c : cases) {
        ScanBench bench;
        ZSourceFile& file = bench.Paginate("a.x", "some text\n", MakeAttributes(c.formatKind));
        EXPECT_EQ(file.PrintName(), c.printName);
        EXPECT_EQ(file.CanUpdate(), c.canUpdate) << c.printName;
        EXPECT_EQ(file.IsEditable(), c.isEditable) << c.printName;
    }
}

TEST(Dump, BlocksHeadingsAndPages) {
    ScanBench bench;
    const ExtensionAttributes dump = MakeAttributes(ExtensionAttributes::kDump);
    // An empty file gets a message as its status instead of Paginated, so callers have to check
    // the status before they touch records.
    EXPECT_EQ(bench.Paginate("e.bin", "", dump).PaginationStatus(), MessageId::EmptyFile);

    ZSourceFile& one = bench.Paginate("o.bin", std::string(1, '\0'), dump);
    ASSERT_EQ(one.PaginationStatus(), PaginationResult::Paginated);
    std::vector<ShownLine> lines = ShownLines(one);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, DumpLine::Heading());
    EXPECT_EQ(lines[1].kind, LineKind::Blank);
    EXPECT_EQ(lines[1].text, "");
    // A short row is padded: one byte fills two hex columns and the rest are blanks, so the
    // character column starts at the same place as in a full row.
    EXPECT_EQ(lines[2].text,
              "        0 00000000 | 00" + std::string(34, ' ') + "| ." + std::string(15, ' '));

    std::string bytes(1000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Stepping by 7, which shares no factor with 256, takes the bytes through every value,
        // control characters and the high half included.
        bytes[i] = static_cast<char>(i * 7);
    }
    ZSourceFile& file = bench.Paginate("k.bin", bytes, dump);
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    // A hard break at 768 starts the second page; nothing else breaks.
    ASSERT_NE(file.FirstBreak()->next, nullptr);
    EXPECT_EQ(file.FirstBreak()->next->offset, 768);
    EXPECT_EQ(file.FirstBreak()->next->kind, kHardBreak);
    EXPECT_EQ(file.FirstBreak()->next->next, nullptr);
    EXPECT_EQ(file.PageIterator(1)->Count(), 2u);
    // 52 lines of the first block, then the break, the heading, a blank line
    // and 15 data lines (232 bytes: 14 of 16 and one of 8).
    ASSERT_EQ(file.RecordCount(), 52 + 1 + 2 + 15);
    EXPECT_EQ(file.Record(52)->Kind(), LineKind::Marker);
    EXPECT_EQ(file.Record(53)->Kind(), LineKind::Highlight);
    EXPECT_EQ(file.Record(18)->Kind(), LineKind::Blank);
    EXPECT_EQ(file.Record(35)->Kind(), LineKind::Blank);
    int total = 0;
    for (int i = 0; i < file.RecordCount(); ++i) {
        total += file.Record(i)->ByteCount();
    }
    // The records must add up to the file size exactly. The heading, blank and break lines are
    // additions of the dump and may not shift the offsets of the rows after them.
    EXPECT_EQ(total, 1000);
    lines = ShownLines(file);
    EXPECT_EQ(lines[2].text.substr(0, 21), "        0 00000000 | ");
    EXPECT_EQ(lines[55].text.substr(0, 21), "      768 00000300 | ");
    EXPECT_EQ(lines.back().text.substr(0, 21), "      992 000003E0 | ");
    for (const ShownLine& line : lines) {
        // (Readable shows byte 127 of the character column as four characters.)
        if (line.kind != LineKind::Blank && line.kind != LineKind::Marker &&
            line.text.find("\\x7F") == std::string::npos) {
            EXPECT_EQ(line.text.size(), static_cast<std::size_t>(DumpLine::Width));
        }
    }
}

TEST(Dump, AnyHouseStyleFromARecord) {
    // A record may hold any width and page length; the dump keeps its lines.
    for (int width : {0, 1, 40, 255}) {
        for (int pageLines : {0, 1, 20, 255}) {
            ScanBench bench;
            ExtensionAttributes a = MakeAttributes(ExtensionAttributes::kDump, width);
            a.setLinesPerPage(pageLines);
            ZSourceFile& file = bench.Paginate("a.bin", std::string(2000, 'x'), a);
            ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated)
                << width << " " << pageLines;
            std::vector<ShownLine> lines = ShownLines(file);
            // 2000 bytes are 125 full rows, so the last one starts at 124 * 16 = 1984, hexadecimal
            // 7C0, whatever the width and page length say.
            EXPECT_EQ(lines.back().text.substr(0, 21), "     1984 000007C0 | ");
            std::ostringstream shown;
            WriteDisplayLines(file, ShowOptions{}, shown);
            EXPECT_FALSE(shown.str().empty());
        }
    }
}

TEST(Dump, ChangedBytesChangeTheLineHash) {
    ScanBench bench;
    const ExtensionAttributes dump = MakeAttributes(ExtensionAttributes::kDump);
    ZSourceFile& a = bench.Paginate("a.bin", "0123456789abcdef", dump);
    // Record 2 is the first data row, after the heading and the blank line. It is copied so that
    // the comparison does not need the first file to outlive the second Paginate on the same
    // bench.
    LineRecord before = *a.Record(2);
    ZSourceFile& b = bench.Paginate("a.bin", "0123456789abcdeF", dump);
    LineRecord after = *b.Record(2);
    EXPECT_NE(std::make_pair(before.Hash0(), before.Hash1()),
              std::make_pair(after.Hash0(), after.Hash1()));
}

// Sets TMPDIR for the life of the object.
class TemporaryDirectoryVariable {
public:
    // The old value is copied before setenv, because the pointer from getenv may not survive the
    // change. The variable belongs to the whole process, so objects of this class have to be
    // nested.
    explicit TemporaryDirectoryVariable(const std::string& dir) {
        if (const char* old = std::getenv("TMPDIR")) {
            old_ = old;
            had_ = true;
        }
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~TemporaryDirectoryVariable() {
        if (had_) {
            setenv("TMPDIR", old_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

private:
    std::string old_;
    // Tells an unset TMPDIR from one set to an empty string; old_ is empty in both cases.
    bool had_ = false;
};

// Follows symbolic links, and takes any stat failure as absence, a dangling link or a missing
// permission included.
bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

TEST(Precis, TemporaryTextLivesWithTheScanner) {
    TempDirectory tmp;
    // The declaration order counts: the bench with its file goes first at the end of the test,
    // then TMPDIR is restored, and the directory goes last.
    TemporaryDirectoryVariable variable(tmp.path());
    ScanBench bench;
    const ExtensionAttributes precis = MakeAttributes(ExtensionAttributes::kPrecis, 30);
    // The explicit length of 21 keeps the NUL bytes inside the literal. Of the three runs, "abcd"
    // is too short for the precis, and the last one is ended by byte 0xff instead of a NUL.
    std::string binary = std::string("\x01\x02Hello, world\0\0abcd\0", 21) +
                         "a long printable run that has to wrap" + std::string(1, '\xff');
    ZSourceFile& file = bench.Paginate("p.bin", binary, precis);
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    auto* scanner = dynamic_cast<PrecisScanner*>(file.GetScanner());
    ASSERT_NE(scanner, nullptr);
    std::string path = scanner->TemporaryPath();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(path.rfind(tmp.path() + "/PGR", 0), 0u) << path;
    EXPECT_EQ(file.AlternateInputPath(), path);
    std::string shown;
    for (const ShownLine& line : ShownLines(file)) {
        shown += line.text + "~";
    }
    // Each run after a tab; the text wrapped at the line width.
    EXPECT_EQ(shown, "        Hello, world    a long ~printable run that has to wrap\\r\\n~");

    // Paginating again makes a new text and removes the old one.
    file.ResetStatus();
    file.Paginate();
    // Fetched again because the earlier pointer need not be valid after the second pagination. The
    // path could be kept, as it is a string copy.
    scanner = dynamic_cast<PrecisScanner*>(file.GetScanner());
    ASSERT_NE(scanner, nullptr);
    std::string second = scanner->TemporaryPath();
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(Exists(second));
    // Destroys the file and its scanner with it, which must remove the text. The reference `file`
    // may not be used after this.
    bench.file.reset();
    EXPECT_FALSE(Exists(second));

    // An empty precis is an empty file; its text goes with the file all the same.
    ZSourceFile& empty = bench.Paginate("e.bin", std::string("abcd\0efgh\0", 10), precis);
    EXPECT_EQ(empty.PaginationStatus(), MessageId::EmptyFile);
    std::string emptyPath = dynamic_cast<PrecisScanner*>(empty.GetScanner())->TemporaryPath();
    EXPECT_TRUE(Exists(emptyPath));
    bench.file.reset();
    EXPECT_FALSE(Exists(emptyPath));
}

TEST(Precis, WithoutATemporaryDirectory) {
    TempDirectory tmp;
    ScanBench bench;
    TemporaryDirectoryVariable variable(tmp.path() + "/missing");
    ZSourceFile& file = bench.Paginate("p.bin", std::string("Hello, world\0", 13),
                                       MakeAttributes(ExtensionAttributes::kPrecis));
    // The input exists; what is not found is the directory for the temporary text. No alternate
    // path may be left behind then.
    EXPECT_EQ(file.PaginationStatus(), MessageId::NotFound);
    EXPECT_TRUE(file.AlternateInputPath().empty());
}

TEST(Precis, OfARealBinary) {
    const char* ls = "/bin/ls";
    if (!Exists(ls)) {
        GTEST_SKIP() << "no " << ls;
    }
    PaginationContext context;
    ExtensionAttributes attributes = MakeAttributes(ExtensionAttributes::kPrecis, 80);
    ZSourceFile file(context, "/bin", "ls", attributes);
    file.Paginate();
    ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
    std::string all;
    int widest = 0;
    std::int32_t offset = 0;
    for (int i = 0; i < file.RecordCount(); ++i) {
        const LineRecord& r = *file.Record(i);
        file.ReadLine(r, offset);
        // ReadLine leaves its text in the shared scan state, where the next call replaces it, so
        // the text is appended at once.
        const ScanState& s = file.Context().scanState;
        all += Readable(s.line, s.length);
        // The precis is ASCII: one byte a column. Blanks that end a piece
        // may reach past the width, as in any text.
        int visible = s.length;
        while (visible > 0 && static_cast<unsigned char>(s.line[visible - 1]) <= 32) {
            --visible;
        }
        widest = std::max(widest, visible);
        offset += r.ByteCount();
    }
    EXPECT_LE(widest, 80);
    EXPECT_GT(file.RecordCount(), 10);
    // Programs linked with glibc carry symbol version names with this text, so the check presumes
    // a system whose ls is one of them.
    EXPECT_NE(all.find("GLIBC"), std::string::npos);
}

} // namespace
} // namespace marlinde::test
