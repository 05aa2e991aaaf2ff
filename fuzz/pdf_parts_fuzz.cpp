// The joiner and the key glyph page reader take the PDF parts Cairo writes;
// should Cairo ever write something else, any bytes must be read without
// harm: refused, or joined into a document that joins again.
#include "device/PdfAssembly.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace marlinde;
    const std::string part(reinterpret_cast<const char*>(data), size);
    const std::vector<PdfPagePlace> places = {{0, 1, false}, {0, 2, false}, {0, 1, true}};
    const std::vector<PdfBookmark> outline = {{0, "a", 1}, {1, "b", 2}, {3, "c", 9}};
    const std::vector<PdfLink> links = {{1, 0, 0, 10, 10, 2}, {2, -1, 1e300, NAN, 0, 7}};
    PdfPartText text;
    text.fonts = {{"/f-0-0", 5}, {"/f-1-0", 1LL << 40}};
    text.pages = {PdfOwnPage{std::string(data, data + size / 2), {0, 1, 7, -1}}};
    for (std::size_t count = 1; count <= places.size(); ++count) {
        const std::vector<PdfPagePlace> some(places.begin(), places.begin() + count);
        std::string joined;
        if (AssemblePdf({part}, {text}, some, outline, links, "t\xff(", joined)) {
            std::string again;
            if (!AssemblePdf({joined}, {{0, 1, false}}, {}, {}, "", again))
                std::abort();
        }
        std::string plain;
        (void)AssemblePdf({part, part}, some, {}, {}, "", plain);
    }
    KeyPageText key;
    (void)ReadKeyPage(
        part, size / 3, [](double y) { return std::isfinite(y) ? int(y) % 97 : 0; }, key);
    return 0;
}
