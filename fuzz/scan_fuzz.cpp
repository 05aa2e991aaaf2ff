// Arbitrary bytes through every scanner: the first three bytes choose the
// line width, the language options and the tab setting (values from a
// telltale record may be anything), the rest is the file. Whatever comes,
// pagination must end, account for every byte in records of at most 127
// bytes, and read each line back within the line buffer.

#include "FuzzSupport.h"

#include "app/ExtensionAttributes.h"
#include "engine/PaginationContext.h"
#include "engine/ZSourceFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void Check(bool condition, const char* what = "", int kind = -1, long a = 0, long b = 0) {
    if (!condition) {
        std::fprintf(stderr, "scan_fuzz: %s (formatKind %d: %ld, %ld)\n", what, kind, a, b);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace marlinde;
    if (size < 3 || size > 300000) {
        return 0;
    }
    std::string file = marlinde::fuzz::ScratchDirectory() + "/input";
    FILE* out = std::fopen(file.c_str(), "wb");
    Check(out != nullptr);
    std::fwrite(data + 3, 1, size - 3, out);
    std::fclose(out);
    std::int64_t bytes = static_cast<std::int64_t>(size - 3);

    PaginationContext context;
    for (int kind = 0; kind <= 15; ++kind) {
        ExtensionAttributes a;
        a.setCategory(kind <= 7 ? kind : 6);
        a.setFormatKind(kind);
        a.setLineWidth(data[0]);
        a.setLinesPerPage(60);
        a.setLanguageOptions(data[1]);
        a.setTabSetting((data[2] & 15) + 1);
        a.setCommentStyle(data[2] >> 6);
        a.setWordWrap((data[2] & 0x10) != 0);
        a.setHighlightFunctions((data[2] & 0x20) != 0);
        a.setCommentCode(kind == 6 ? "REM" : std::string(1, ";'/#!{."[kind % 7]));
        a.setBoldCode(kind == 6 ? "**" : "");
        a.setDisplayName("fuzz");
        ZSourceFile source(context, marlinde::fuzz::ScratchDirectory(), "input", a);
        source.Paginate();
        if (!source.PaginationStatus().Paginated()) {
            continue;
        }
        // The dump accounts for every byte exactly, in lines of 0 (a break, a
        // heading, a blank line) to 16 bytes, each shown 75 characters wide.
        const bool dump = kind == 3 || kind == 10;
        std::int64_t total = 0;
        for (int i = 0; i < source.RecordCount(); ++i) {
            const LineRecord& r = *source.Record(i);
            Check(dump ? r.ByteCount() <= 16 : r.ByteCount() > 0 && r.ByteCount() <= 127,
                  "record size", kind, i, r.ByteCount());
            if (i < 2000) {
                source.ReadLine(r, static_cast<std::int32_t>(total));
                const ScanState& s = context.scanState;
                Check(s.length >= 0 && s.length < ScanState::kLineBufferSize - 2);
                Check(s.line[s.length] == '\0' && s.line[s.length + 1] == '\0');
                Check(!dump || s.length == 0 || s.length == 75, "dump line", kind, i, s.length);
            }
            total += r.ByteCount();
        }
        // The precis counts the bytes of its own text, which is the input now.
        std::int64_t input = kind == 11 ? context.sourceIO.InputSize() : bytes;
        Check(total == input || (!dump && total == input + 2), "bytes accounted", kind, total,
              input);
    }
    return 0;
}
