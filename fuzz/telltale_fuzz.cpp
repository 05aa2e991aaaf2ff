// A telltale file comes from disk and may hold anything. Reading must keep what
// is intact and never reach outside the bytes; what was kept must encode into
// blocks no longer than the limit that read back whole; and a record built
// over any stored record stays well formed.
#include "FuzzSupport.h"

#include "history/PageEntryList.h"
#include "history/TelltaleImage.h"
#include "history/ZFileEntry.h"
#include "history/ZTelltale.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace marlinde;
using namespace marlinde::telltale;

namespace {

using marlinde::fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TelltaleImage image;
    image.Parse(std::vector<uint8_t>(data, data + size));
    const auto& records = image.records();
    const uint8_t* begin = image.bytes().data();
    const uint8_t* end = begin + image.bytes().size();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TelltaleRecordView& r = records[i];
        Check(r.bytes >= begin && r.size <= static_cast<std::size_t>(end - r.bytes));
        Check(r.size == kRecordHead + kPageEntrySize * r.pageCount());
        Check(i == 0 || CompareKeys(records[i - 1].key(), r.key()) < 0);
        Check(image.Find(r.key()) == &r);
        // Whatever the name length says, the text stays within the key.
        Check(ZFileEntry::Decode(r.bytes).KeyText().size() <= 12);
    }

    const auto blocks = TelltaleImage::EncodeBlocks(image.created(), records);
    std::vector<uint8_t> again;
    for (const auto& b : blocks) {
        Check(b.size() >= kBlockHeader && b.size() <= kMaxBlockLength);
        again.insert(again.end(), b.begin(), b.end());
    }
    TelltaleImage reread;
    reread.Parse(again);
    Check(!reread.damaged());
    Check(reread.records().size() == records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        Check(reread.records()[i].size == records[i].size &&
              std::memcmp(reread.records()[i].bytes, records[i].bytes, records[i].size) == 0);

    // The merge over the first few records: the file now has the stored pages
    // with every other signature changed, and every third page was printed.
    for (std::size_t i = 0; i < records.size() && i < 4; ++i) {
        const TelltaleRecordView& old = records[i];
        std::vector<PageEntry> all, printed;
        for (std::size_t p = 0; p < old.pageCount(); ++p) {
            all.push_back(PageEntry{old.page(p), old.signature(p) ^ (p % 2 ? 1u : 0u)});
            if (p % 3 == 0)
                printed.push_back(all.back());
        }
        PageEntryList allPages(all), printedPages(printed);
        const ZFileEntry entry = ZFileEntry::Decode(old.bytes);
        const auto made =
            ZTelltale::MakeRecord(entry, old.attributes(), &allPages, &printedPages, &old);
        Check(made.size() >= kRecordHead);
        const std::size_t count = Get16(made.data() + kPageCountOffset);
        Check(made.size() == kRecordHead + kPageEntrySize * count);
        Check(count <= all.size() && count <= kMaxPageEntries);
    }
    return 0;
}
