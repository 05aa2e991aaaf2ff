// Scanners against expected output: each source under fixtures/scan gives
// text lines (kind, draw kind, bytes, inset, shown text) and page breaks that
// must match the file beside it. A mismatch writes the actual output next to
// the expected file as .new, to compare and, when right, promote.

#include "ScanTestSupport.h"

#include "engine/LineHash.h"
#include "engine/PageModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace marlinde::test {
namespace {

struct Fixture {
    const char* source;
    const char* variant;
    ExtensionAttributes attributes;
};

std::vector<Fixture> Fixtures() {
    return {
        {"parse.c", "", MakeAttributes(2, 80)},
        {"parse.c", "narrow",
         MakeAttributes(2, 40,
                        ExtensionAttributes::kCMarkers | ExtensionAttributes::kExtraBlockComments)},
        {"build.bat", "", MakeAttributes(6, 80, 0, "REM")},
        {"notes.txt", "",
         MakeAttributes(6, 40,
                        ExtensionAttributes::kRemoveCommentCode |
                            ExtensionAttributes::kRemoveBoldCode |
                            ExtensionAttributes::kOnlyBlockComments,
                        "/", "!")},
        {"boot.asm", "", MakeAttributes(0, 80)},
        {"joined.c", "", MakeAttributes(2, 80)},
    };
}

TEST(ScanFixtures, MatchExpectedOutput) {
    for (const Fixture& f : Fixtures()) {
        std::string source = std::string(MARLINDE_FIXTURES) + "/scan/" + f.source;
        std::string expectedPath =
            source + (*f.variant ? std::string(".") + f.variant : "") + ".expected";
        SCOPED_TRACE(expectedPath);
        ScanBench bench;
        ZSourceFile& file = bench.Paginate(f.source, ReadFile(source), f.attributes);
        std::string actual = Render(file, true);
        std::string expected = ReadFile(expectedPath);
        if (actual != expected) {
            std::ofstream(expectedPath + ".new", std::ios::binary) << actual;
        }
        EXPECT_EQ(actual, expected) << "actual output written to " << expectedPath << ".new";
    }
}

// The scan state's view of one rescanned line, as the full scan hashed it.
LineHash RescanHash(ZSourceFile& file, const LineRecord& r, std::int32_t offset, LineKind& kind) {
    file.ReadLine(r, offset);
    ScanState& s = file.Context().scanState;
    kind = s.kind;
    int skip = 0;
    if (r.Inset() >= 1 && r.Inset() <= 29) {
        skip = std::max(0, std::min(file.GetScanner()->LineWidth() - r.Inset(), 255));
    }
    const ExtensionAttributes& a = file.Attributes();
    bool highlight = (r.Kind() == LineKind::Highlight && a.highlightFunctions()) ||
                     (r.Kind() == LineKind::LineComment && a.commentStyle() != 0) ||
                     (r.Kind() == LineKind::BlockComment && a.commentStyle() == 1);
    bool text = a.formatKind() == 6;
    bool remove = text && ((r.Kind() == LineKind::Highlight &&
                            a.languageOption(ExtensionAttributes::kRemoveBoldCode)) ||
                           (r.Kind() == LineKind::BlockComment &&
                            a.languageOption(ExtensionAttributes::kRemoveCommentCode)));
    return HashLine(s.hashIndex,
                    std::string_view(s.line + skip, static_cast<std::size_t>(s.length - skip)),
                    highlight, remove);
}

} // namespace

// Every line read back alone (as the display does) gives the text and kind
// of the full scan. Used by the corpus test as well.
void ExpectRescanMatchesScan(ZSourceFile& file) {
    std::int32_t offset = 0;
    for (int i = 0; i < file.RecordCount(); ++i) {
        const LineRecord& r = *file.Record(i);
        if (r.Kind() != LineKind::Blank && r.Kind() != LineKind::Marker) {
            LineKind kind;
            LineHash hash = RescanHash(file, r, offset, kind);
            EXPECT_EQ(hash.bytes[0], r.Hash0()) << file.Name() << " line " << i;
            EXPECT_EQ(hash.bytes[1], r.Hash1()) << file.Name() << " line " << i;
            EXPECT_EQ(kind, r.Kind()) << file.Name() << " line " << i;
        }
        offset += r.ByteCount();
    }
}

namespace {

// What the display must show of the source bytes of one text line: every
// byte, tabs expanded, bytes 7 and 26 dropped, the line end and trailing
// controls left off; a continuation shown inset starts with its blanks.
std::string ExpectedShownText(std::string_view bytes, int tab, int shift) {
    std::string out(static_cast<std::size_t>(std::max(0, shift)), ' ');
    int columns = shift;
    int pieceColumns = 0; // tabs count from the start of the text line
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 7 || c == 26) {
            continue;
        }
        if (c == '\t') {
            for (int n = tab - pieceColumns % tab; n > 0 && columns < 255; --n, ++columns) {
                out += ' ';
                ++pieceColumns;
            }
            continue;
        }
        if (columns >= 255) {
            break;
        }
        out += static_cast<char>(c);
        if ((c & 0xC0) != 0x80 && c != '\n') {
            ++columns;
            ++pieceColumns;
        }
    }
    while (!out.empty() && static_cast<unsigned char>(out.back()) < 32) {
        out.pop_back();
    }
    return out;
}

std::string Folded(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

} // namespace

// Every display line of source text joins its segments (as the display and
// the printer take them) into exactly the text of its bytes in the source.
// A text file shows its comment code in upper case and may leave out a
// comment or bold code at the start.
void ExpectSegmentsShowTheSource(ZSourceFile& file) {
    const int kind = file.Attributes().formatKind();
    if (kind == ExtensionAttributes::kDump || kind == 3) {
        return; // shows the bytes in hexadecimal
    }
    std::string path = file.AlternateInputPath().empty() ? file.Path() : file.AlternateInputPath();
    std::string source = ReadFile(path);
    const bool text = kind == 6;
    const Scanner& scanner = *file.GetScanner();
    std::string codes[] = {Folded(scanner.CommentCode()), Folded(file.Attributes().boldCode())};
    std::string segment;
    int mismatches = 0;
    for (uint32_t n = 0; n < file.TotalDisplayLines() && mismatches < 5; ++n) {
        file.SeekDisplayLine(n);
        if (file.Pages().LineState() != PageModel::kTextLine) {
            continue;
        }
        const LineRecord& r = *file.Record(static_cast<int>(file.Pages().CurrentRecord()));
        std::int32_t offset = file.Pages().CurrentOffset();
        std::string shown;
        for (file.NextDisplaySegment(segment); !segment.empty(); file.NextDisplaySegment(segment)) {
            shown += segment;
        }
        int shift = 0;
        if (r.Inset() >= 1 && r.Inset() <= 29) {
            shift = std::max(0, scanner.LineWidth() - r.Inset());
        }
        std::string expected = ExpectedShownText(
            std::string_view(source).substr(static_cast<std::size_t>(offset),
                                            static_cast<std::size_t>(r.ByteCount())),
            scanner.TabSetting(), shift);
        bool same = shown == expected;
        if (!same && text) {
            std::string a = Folded(shown);
            std::string b = Folded(expected);
            same = a == b;
            for (const std::string& code : codes) {
                same |= !code.empty() && b == code + a;
            }
        }
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << file.Name() << " display line " << n << " at offset " << offset
                          << "\n  shown    |" << shown << "|\n  expected |" << expected << "|";
        }
    }
}

namespace {

TEST(ScanFixtures, RescanningALineGivesTheFullScansTextAndKind) {
    for (const Fixture& f : Fixtures()) {
        ScanBench bench;
        ZSourceFile& file = bench.Paginate(
            f.source, ReadFile(std::string(MARLINDE_FIXTURES) + "/scan/" + f.source), f.attributes);
        ASSERT_EQ(file.PaginationStatus(), PaginationResult::Paginated);
        ExpectRescanMatchesScan(file);
        ExpectSegmentsShowTheSource(file);
    }
}

TEST(ScanFixtures, CrLfAndLfSourcesGiveTheSameLines) {
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.source);
        std::string text = ReadFile(std::string(MARLINDE_FIXTURES) + "/scan/" + f.source);
        std::string lf;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
                lf += text[i];
            }
        }
        std::string crlf;
        for (char c : lf) {
            if (c == '\n') {
                crlf += '\r';
            }
            crlf += c;
        }
        ScanBench one;
        ScanBench two;
        ZSourceFile& a = one.Paginate(f.source, lf, f.attributes);
        ZSourceFile& b = two.Paginate(f.source, crlf, f.attributes);
        ASSERT_EQ(a.RecordCount(), b.RecordCount());
        for (int i = 0; i < a.RecordCount(); ++i) {
            EXPECT_EQ(a.Record(i)->bytes[0], b.Record(i)->bytes[0]) << i;
            EXPECT_EQ(a.Record(i)->bytes[1], b.Record(i)->bytes[1]) << i;
            EXPECT_EQ(a.Record(i)->bytes[2], b.Record(i)->bytes[2]) << i;
        }
        const PageBreak* x = a.FirstBreak()->next; // the first holds the directory
        const PageBreak* y = b.FirstBreak()->next;
        for (; x != nullptr && y != nullptr; x = x->next, y = y->next) {
            EXPECT_EQ(x->kind, y->kind);
            EXPECT_EQ(std::string(x->title ? x->title : ""), std::string(y->title ? y->title : ""));
        }
        EXPECT_EQ(x, nullptr);
        EXPECT_EQ(y, nullptr);
    }
}

} // namespace
} // namespace marlinde::test
