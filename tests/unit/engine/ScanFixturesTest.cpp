// Scanners against expected output: each source under fixtures/scan gives
// text lines (kind, draw kind, bytes, inset, shown text) and page breaks that
// must match the file beside it. A mismatch writes the actual output next to
// the expected file as .new, to compare and, when right, promote.

#include "ScanTestSupport.h"

#include "engine/LineHash.h"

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

TEST(ScanFixtures, RescanningALineGivesTheFullScansTextAndKind) {
    for (const Fixture& f : Fixtures()) {
        ScanBench bench;
        ZSourceFile& file = bench.Paginate(
            f.source, ReadFile(std::string(MARLINDE_FIXTURES) + "/scan/" + f.source), f.attributes);
        ASSERT_EQ(file.PaginationStatus(), 0);
        ExpectRescanMatchesScan(file);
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
