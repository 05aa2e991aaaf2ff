// Real sources that nobody here wrote, from the machine's Debian packages:
// every one paginates without a crash, its records' byte counts add up to its
// size (plus the two bytes of the line end added to an unterminated last
// line), no record counts more than 127 bytes, and every line reads back
// alone with the text and kind of the full scan.
// A corpus that is not installed is skipped.
#include "ScanTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace marlinde::test {

void ExpectRescanMatchesScan(ZSourceFile& file);
void ExpectSegmentsShowTheSource(ZSourceFile& file);

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileSize = 1 << 20;
constexpr std::size_t kMaxFiles = 300; // keeps the sanitizer run short

std::vector<std::string> FindSources(const std::vector<std::string>& roots,
                                     const std::vector<std::string>& extensions) {
    std::vector<std::string> files;
    for (const std::string& root : roots) {
        std::error_code error;
        fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied,
                                            error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_regular_file(error) || it->file_size(error) > kMaxFileSize) {
                continue;
            }
            std::string extension = it->path().extension().string();
            if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) {
                files.push_back(it->path().string());
            }
        }
    }
    std::sort(files.begin(), files.end());
    if (files.size() > kMaxFiles) {
        files.resize(kMaxFiles);
    }
    return files;
}

// The version-numbered directories under `parent` whose names start with `prefix`.
std::vector<std::string> Matching(const std::string& parent, const std::string& prefix) {
    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it(parent, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        if (it->path().filename().string().rfind(prefix, 0) == 0) {
            found.push_back(it->path().string());
        }
    }
    return found;
}

void CheckCorpus(const std::vector<std::string>& files, int formatKind, std::uint8_t options = 0) {
    if (files.empty()) {
        GTEST_SKIP() << "corpus not installed";
    }
    PaginationContext context; // no prompts: a binary file is declined
    int paginated = 0;
    for (const std::string& path : files) {
        fs::path p(path);
        ZSourceFile file(context, p.parent_path().string(), p.filename().string(),
                         MakeAttributes(formatKind, 80, options));
        file.Paginate();
        const PaginationOutcome status = file.PaginationStatus();
        if (!status.Paginated()) {
            // Only what the content explains: empty, blank, too long, or binary.
            EXPECT_TRUE(status == MessageId::EmptyFile || status == MessageId::NoNonBlankLines ||
                        status == MessageId::TooManyLines ||
                        status == PaginationResult::DeclinedBinary)
                << path << ": " << status.Code();
            continue;
        }
        ++paginated;
        // The precis scans its own text, not the file.
        std::string text = file.AlternateInputPath().empty() ? path : file.AlternateInputPath();
        std::uintmax_t size = fs::file_size(text);
        std::string last(1, '\0');
        std::ifstream(text, std::ios::binary).seekg(-1, std::ios::end).read(last.data(), 1);
        std::uintmax_t expected = size + (last[0] == '\n' ? 0 : 2);
        std::uintmax_t total = 0;
        std::int32_t offset = 0;
        for (int i = 0; i < file.RecordCount(); ++i) {
            const LineRecord& r = *file.Record(i);
            ASSERT_LE(r.ByteCount(), 127) << path << " line " << i;
            EXPECT_EQ(file.ReadLine(r, offset), 0) << path;
            total += static_cast<std::uintmax_t>(r.ByteCount());
            offset += r.ByteCount();
        }
        EXPECT_EQ(total, expected) << path;
        ExpectRescanMatchesScan(file);
        ExpectSegmentsShowTheSource(file);
    }
    EXPECT_GT(paginated, 0);
}

TEST(ScannerCorpus, FreePascalExamples) {
    std::vector<std::string> roots = Matching("/usr/share/doc", "fp-units-misc");
    for (const std::string& r : Matching("/usr/share/doc", "fp-compiler")) {
        roots.push_back(r);
    }
    CheckCorpus(FindSources(roots, {".pp", ".pas", ".lpr"}), 5);
}

TEST(ScannerCorpus, FortranSources) {
    std::vector<std::string> roots = Matching("/usr/share", "cmake");
    for (const std::string& gcc : Matching("/usr/lib/gcc", "")) {
        for (const std::string& r : Matching(gcc, "")) {
            roots.push_back(r + "/finclude");
        }
    }
    CheckCorpus(FindSources(roots, {".f", ".F", ".for", ".f77"}), 4);
    // The free-form extensions, as the first start classifies them.
    CheckCorpus(FindSources(roots, {".f90", ".F90", ".f95", ".f03", ".f08"}), 4,
                ExtensionAttributes::kFreeForm);
}

TEST(ScannerCorpus, BasicExamples) {
    CheckCorpus(FindSources({"/usr/share/doc/bwbasic"}, {".bas", ".BAS"}), 1);
}

TEST(ScannerCorpus, EveryFormatOverTheSameSources) {
    // The synthetic formats take any file; the Pascal examples will do.
    std::vector<std::string> files =
        FindSources(Matching("/usr/share/doc", "fp-units-misc"), {".pp", ".pas"});
    if (files.size() > 20) {
        files.resize(20);
    }
    CheckCorpus(files, ExtensionAttributes::kListing);
    CheckCorpus(files, ExtensionAttributes::kPrecis);
}

} // namespace
} // namespace marlinde::test
