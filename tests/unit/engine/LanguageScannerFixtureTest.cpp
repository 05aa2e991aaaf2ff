// Expected-output tests of the Pascal, Fortran, Basic, listing, dump and
// precis scanners. Each fixture source under tests/fixtures/<scanner>/ is
// paginated; its page breaks and text lines (kind, draw kind, bytes, inset,
// the text as the display rescans it) must equal NAME.expected, in the form
// of the C and text fixtures, and its display lines as `marlinde --show
// --kinds` writes them must equal NAME.show.expected. A mismatch writes the
// actual output beside the expected file as .new, to compare and, when right,
// to promote.
#include "ScanTestSupport.h"

#include "cli/ShowCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace marlinde::test {

void ExpectRescanMatchesScan(ZSourceFile& file);
void ExpectSegmentsShowTheSource(ZSourceFile& file);

namespace {

std::string Shown(ZSourceFile& file) {
    if (!file.PaginationStatus().Paginated()) {
        return "status " + std::to_string(file.PaginationStatus().Code()) + "\n";
    }
    std::ostringstream out;
    ShowOptions options;
    options.kinds = true;
    WriteDisplayLines(file, options, out);
    return out.str();
}

void ExpectFile(const std::string& path, const std::string& actual) {
    if (actual != ReadFile(path)) {
        std::ofstream(path + ".new", std::ios::binary) << actual;
    }
    EXPECT_EQ(actual, ReadFile(path)) << "actual output written to " << path << ".new";
}

struct Fixture {
    const char* path; // under tests/fixtures
    int formatKind;
    std::uint8_t options;
    int lineWidth;
};

class ScannerFixtures : public testing::TestWithParam<Fixture> {};

TEST_P(ScannerFixtures, MatchExpectedOutput) {
    const Fixture& f = GetParam();
    std::string source = std::string(MARLINDE_FIXTURES) + "/" + f.path;
    std::string bytes = ReadFile(source);
    ASSERT_FALSE(bytes.empty()) << source;
    std::string name = source.substr(source.find_last_of('/') + 1);
    ExtensionAttributes attributes = MakeAttributes(f.formatKind, f.lineWidth, f.options);
    if (f.formatKind >= ExtensionAttributes::kListing) {
        attributes.setCategory(2);
    }
    ScanBench bench;
    ZSourceFile& file = bench.Paginate(name, bytes, attributes);
    // These scanners have no title-word highlighting, so no topic is needed.
    ExpectFile(source + ".expected", Render(file, false));
    ExpectFile(source + ".show.expected", Shown(file));
    // Every line read back alone gives the full scan's text and kind.
    ExpectRescanMatchesScan(file);
    ExpectSegmentsShowTheSource(file);

    // A source with LF line ends gives the same lines and breaks as with CR LF
    // (the dump shows the bytes themselves).
    if (f.formatKind != ExtensionAttributes::kDump && bytes.find("\r\n") != std::string::npos) {
        std::string lf;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
                lf += bytes[i];
            }
        }
        ScanBench other;
        ZSourceFile& lfFile = other.Paginate(name, lf, attributes);
        ASSERT_EQ(lfFile.RecordCount(), file.RecordCount());
        for (int i = 0; i < file.RecordCount(); ++i) {
            EXPECT_EQ(lfFile.Record(i)->bytes[0], file.Record(i)->bytes[0]) << "line " << i;
            EXPECT_EQ(lfFile.Record(i)->bytes[1], file.Record(i)->bytes[1]) << "line " << i;
            EXPECT_EQ(lfFile.Record(i)->bytes[2], file.Record(i)->bytes[2]) << "line " << i;
        }
        std::vector<std::string> titles, lfTitles;
        for (const PageBreak* b = file.FirstBreak()->next; b != nullptr; b = b->next) {
            titles.push_back(std::to_string(b->kind) + (b->title ? b->title : ""));
        }
        for (const PageBreak* b = lfFile.FirstBreak()->next; b != nullptr; b = b->next) {
            lfTitles.push_back(std::to_string(b->kind) + (b->title ? b->title : ""));
        }
        EXPECT_EQ(lfTitles, titles);
    }
}

constexpr std::uint8_t kQuoteComments = ExtensionAttributes::kQuoteComments;

INSTANTIATE_TEST_SUITE_P(
    All, ScannerFixtures,
    testing::Values(Fixture{"pascal/demo.pas", 5, 0, 80}, Fixture{"pascal/modern.pas", 5, 0, 80},
                    Fixture{"fortran/forms.f", 4, 0, 80},
                    Fixture{"fortran/quotes.f90", 4, kQuoteComments, 80},
                    Fixture{"fortran/modern.f90", 4, ExtensionAttributes::kFreeForm, 80},
                    Fixture{"fortran/strings.f", 4, 0, 80},
                    Fixture{"asm/entry.S", 2,
                            ExtensionAttributes::kCMarkers | ExtensionAttributes::kHashComments,
                            80},
                    Fixture{"basic/demo.bas", 1, 0, 80},
                    Fixture{"listing/sample.c", ExtensionAttributes::kListing, 0, 80},
                    Fixture{"dump/sample.bin", ExtensionAttributes::kDump, 0, 80},
                    Fixture{"precis/sample.bin", ExtensionAttributes::kPrecis, 0, 40}),
    [](const testing::TestParamInfo<Fixture>& info) {
        std::string name = info.param.path;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

} // namespace
} // namespace marlinde::test
