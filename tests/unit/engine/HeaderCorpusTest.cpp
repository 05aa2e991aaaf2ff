// The system's own C headers as a corpus nobody here wrote: every file that
// paginates must account for each of its bytes in records of at most 127
// bytes, and read back line by line as it was scanned.

#include "ScanTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace marlinde::test {

void ExpectRescanMatchesScan(ZSourceFile& file);
void ExpectSegmentsShowTheSource(ZSourceFile& file);

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr std::uintmax_t kByteBudget = 3u << 20; // the sanitizer build is many times slower
#else
constexpr std::uintmax_t kByteBudget = 24u << 20;
#endif

struct Header {
    std::string directory;
    std::string name;
    std::uintmax_t size;
};

// A spread of headers across the whole tree within the byte budget.
std::vector<Header> SampleHeaders() {
    std::vector<Header> all;
    std::error_code error;
    std::uintmax_t total = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(
             "/usr/include", std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && it->path().extension() == ".h") {
            std::uintmax_t size = it->file_size(error);
            all.push_back(
                {it->path().parent_path().string(), it->path().filename().string(), size});
            total += size;
        }
    }
    std::sort(all.begin(), all.end(), [](const Header& a, const Header& b) {
        return a.directory + "/" + a.name < b.directory + "/" + b.name;
    });
    std::size_t stride = std::max<std::uintmax_t>(1, total / kByteBudget + 1);
    std::vector<Header> sample;
    for (std::size_t i = 0; i < all.size(); i += stride) {
        sample.push_back(all[i]);
    }
    return sample;
}

TEST(HeaderCorpus, EveryByteIsAccountedForInRecordsOfAtMost127Bytes) {
    std::vector<Header> headers = SampleHeaders();
    if (headers.empty()) {
        GTEST_SKIP() << "no C headers on this machine";
    }
    PaginationContext context;
    int paginated = 0;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        const Header& h = headers[i];
        // Vary width and options so that splits and both marker styles are met.
        int width = i % 3 == 0 ? 40 : 80;
        std::uint8_t options = static_cast<std::uint8_t>(i % 4);
        ZSourceFile file(context, h.directory, h.name, MakeAttributes(2, width, options));
        file.Paginate();
        if (!file.PaginationStatus().Paginated()) {
            continue;
        }
        ++paginated;
        std::uintmax_t total = 0;
        bool small = true;
        for (int r = 0; r < file.RecordCount(); ++r) {
            int bytes = file.Record(r)->ByteCount();
            small &= bytes <= 127 && bytes > 0;
            total += static_cast<std::uintmax_t>(bytes);
        }
        EXPECT_TRUE(small) << h.name;
        // The unterminated last line takes the two bytes of its line end.
        std::uintmax_t expected = h.size;
        if (h.size > 0) {
            char last = 0;
            context.sourceIO.Read(&last, 1, static_cast<std::int64_t>(h.size - 1));
            expected += last == '\n' ? 0 : 2;
        }
        EXPECT_EQ(total, expected) << h.directory << "/" << h.name;
        if (i % 8 == 0) {
            ExpectRescanMatchesScan(file);
        }
        ExpectSegmentsShowTheSource(file);
    }
    EXPECT_GT(paginated, 0);
}

} // namespace
} // namespace marlinde::test
