// A file printed before is paginated with the attributes its telltale record
// holds and compared with the pages it stored, and a record may hold
// anything: the input is 34 bytes of attributes, a count byte and that many
// 8-byte page entries (any page numbers, in any order), then the file.
// Pagination must end, and when it succeeds every display line must be
// reachable, bounded and inside the file, and the selections well formed,
// whatever the line width, lines per page, kinds, tab, codes or pages say.

#include "FuzzSupport.h"

#include "app/ExtensionAttributes.h"
#include "engine/PaginationContext.h"
#include "engine/ZPageIterator.h"
#include "engine/ZSourceFile.h"
#include "history/PageEntryList.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool condition, const char* what, long a = 0, long b = 0) {
    if (!condition) {
        std::fprintf(stderr, "attributes_fuzz: %s (%ld, %ld)\n", what, a, b);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace marlinde;
    constexpr std::size_t kHead = ExtensionAttributes::kSize;
    if (size <= kHead || size > 100000) {
        return 0;
    }
    const std::size_t count = std::min<std::size_t>(data[kHead], (size - kHead - 1) / 8);
    std::vector<PageEntry> stored(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(&stored[i].page, data + kHead + 1 + 8 * i, 4);
        std::memcpy(&stored[i].signature, data + kHead + 5 + 8 * i, 4);
    }
    const std::size_t text = kHead + 1 + 8 * count;
    const std::string file = marlinde::fuzz::ScratchDirectory() + "/input";
    FILE* out = std::fopen(file.c_str(), "wb");
    Check(out != nullptr, "temporary file");
    std::fwrite(data + text, 1, size - text, out);
    std::fclose(out);

    const ExtensionAttributes attributes = ExtensionAttributes::Decode(data);
    const ExtensionAttributes::Bytes& bytes = attributes.Encode();
    for (std::size_t end : {9u, 14u, 31u})
        Check(bytes[end] == '\0', "a text field runs on", static_cast<long>(end));

    PaginationContext context;
    ZSourceFile source(context, marlinde::fuzz::ScratchDirectory(), "input", attributes);
    source.SetDirectoryWritable((data[33] & 1) != 0);
    source.SetStoredPagesLookup([&] { return std::make_unique<PageEntryList>(stored); });
    source.Paginate();
    (void)source.PrintName();
    (void)source.Describe(attributes.lineWidth(), attributes.linesPerPage(),
                          attributes.tabSetting());
    if (!source.PaginationStatus().Paginated()) {
        return 0;
    }

    const uint32_t total = source.TotalDisplayLines();
    const uint32_t limit = total < 3000 ? total : 3000;
    std::string segment;
    for (uint32_t n = 0; n < limit; ++n) {
        Check(source.SeekDisplayLine(n) == n, "line not reached", n, total);
        std::size_t length = 0;
        for (source.NextDisplaySegment(segment); !segment.empty();
             source.NextDisplaySegment(segment))
            length += segment.size();
        Check(length <= 4096, "line too long", n, static_cast<long>(length));
        const uint32_t start = source.PageStart(n);
        Check(start <= n || start == kNoDisplayLine, "page starts after its line", n, start);
        Check(source.NextSoftPage(n) <= total, "soft page beyond the end", n);
        (void)source.SourceLineNumber(n);
        (void)source.PageNumberOfLine(n);
    }
    const uint32_t last = source.LastDisplayLine();
    Check(last < total || last == kNoDisplayLine, "last line beyond the end", last, total);
    for (bool automatic : {true, false}) {
        source.SetPrintMode(automatic);
        for (int kind = kNoPages; kind <= kPagesNeedingPrinting; ++kind) {
            (void)source.FormatSelection(kind);
            const std::unique_ptr<ZPageIterator> pages = source.PageIterator(kind);
            std::size_t given = 0;
            for (const PageEntry* e = pages->Next(nullptr); e; e = pages->Next(e)) {
                ++given;
                Check(given <= pages->Count(), "more pages than counted", kind,
                      static_cast<long>(given));
            }
            Check(given == pages->Count(), "fewer pages than counted", kind,
                  static_cast<long>(given));
        }
    }
    return 0;
}
