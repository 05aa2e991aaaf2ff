// Expected-output tests of the Pascal, Fortran, Basic, listing, dump and
// precis scanners: each fixture source under tests/fixtures/<scanner>/ is
// paginated, and its display lines as `marlinde --show --kinds` writes them
// (draw kind, then the text; page-break lines with their numbers and titles)
// must equal the .expected file beside it. A mismatch writes a .new file
// beside the expected one, to compare and, when right, to promote.
#include "ScanTestSupport.h"

#include "app/ShowCommand.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace marlinde::test {
namespace {

const char* KindName(LineKind kind) {
    switch (kind) {
    case LineKind::Code:
        return "Code";
    case LineKind::LineComment:
        return "LineComment";
    case LineKind::Blank:
        return "Blank";
    case LineKind::Marker:
        return "Marker";
    case LineKind::Highlight:
        return "Highlight";
    case LineKind::BlockComment:
        return "BlockComment";
    }
    return "?";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A display rescan classifies a line as the scan did (markers are found only
// while scanning, pieces of split lines stand alone).
void CheckRescanKinds(ZSourceFile& file) {
    std::int32_t offset = 0;
    for (int i = 0; i < file.RecordCount(); ++i) {
        const LineRecord& r = *file.Record(i);
        file.ReadLine(r, offset);
        const ScanState& s = file.Context().scanState;
        if (r.Kind() != LineKind::Marker && r.Inset() == 0) {
            EXPECT_EQ(KindName(s.kind), std::string(KindName(r.Kind())))
                << file.Name() << " line " << i << ": " << Readable(s.line, s.length);
        }
        offset += r.ByteCount();
    }
}

std::string Shown(ZSourceFile& file) {
    if (file.PaginationStatus() != 0) {
        return "status " + std::to_string(file.PaginationStatus()) + "\n";
    }
    std::ostringstream out;
    ShowOptions options;
    options.kinds = true;
    WriteDisplayLines(file, options, out);
    return out.str();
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
    ScanBench bench;
    std::string name = source.substr(source.find_last_of('/') + 1);
    ExtensionAttributes attributes = MakeAttributes(f.formatKind, f.lineWidth, f.options);
    if (f.formatKind >= ExtensionAttributes::kListing) {
        attributes.setCategory(2);
    }
    ZSourceFile& file = bench.Paginate(name, bytes, attributes);
    bool textScanner = f.formatKind < ExtensionAttributes::kListing;
    if (textScanner) {
        CheckRescanKinds(file);
    }
    std::string actual = Shown(file);
    std::string expectedPath = source + ".expected";
    std::string expected = ReadFile(expectedPath);
    if (actual != expected) {
        std::ofstream(source + ".new", std::ios::binary) << actual;
    }
    EXPECT_EQ(actual, expected) << "see " << source << ".new";

    // A source with LF line ends gives the same lines and breaks as with CR LF.
    if (textScanner && bytes.find("\r\n") != std::string::npos) {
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
            EXPECT_EQ(lfFile.Record(i)->Kind(), file.Record(i)->Kind()) << "line " << i;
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
    testing::Values(Fixture{"pascal/demo.pas", 5, 0, 80}, Fixture{"fortran/forms.f", 4, 0, 80},
                    Fixture{"fortran/quotes.f90", 4, kQuoteComments, 80},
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
