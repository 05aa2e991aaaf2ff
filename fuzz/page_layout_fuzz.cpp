// Page layout over arbitrary line records and page breaks: kinds, insets,
// byte counts, break offsets and kinds, titles and page lengths may be
// anything (a damaged telltale record or profile gives such values). Layout
// must end, every display line must be reachable and its text bounded, and
// the navigation must stay inside the file.
#include "engine/LineRecord.h"
#include "engine/PageBreak.h"
#include "engine/PageModel.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace {

using namespace marlinde;

class BytesSource : public PageSource {
public:
    BytesSource(const uint8_t* data, std::size_t size) {
        std::size_t i = 0;
        // Past the end of the input this yields 0, so even an empty input builds a complete
        // source.
        auto next = [&]() -> uint8_t { return i < size ? data[i++] : 0; };
        // The casts let both page measures be negative: byte 0xFF gives -1, and the range is -128
        // to 127.
        linesPerPage_ = static_cast<int8_t>(next());
        lineWidth_ = static_cast<int8_t>(next());
        flags_ = next();
        const std::size_t records = next() * 4u + next();
        // The two count bytes allow at most 255 * 4 + 255 = 1275 records. The loop also stops at
        // the end of the input, so padding zeros make up at most the tail of the last record.
        for (std::size_t r = 0; r < records && i < size; ++r) {
            LineRecord rec{};
            rec.bytes[0] = next();
            rec.bytes[1] = next();
            rec.bytes[2] = next();
            rec.bytes[3] = next();
            records_.push_back(rec);
        }
        // This break is stored whatever the input holds, so front() in FirstBreak is valid even
        // for an empty input.
        PageBreak first{};
        first.offset = -1;
        first.kind = kTopicBreak;
        titles_.push_back("DIR");
        first.title = titles_.back().data();
        first.titleLength = 3;
        breaks_.push_back(first);
        int32_t offset = 0;
        // Each further break takes exactly four bytes: offset step, kind, signature and title
        // length. A shorter tail is ignored.
        while (i + 4 <= size) {
            PageBreak b{};
            // One byte moves the offset by -64 to 701: byte 0 steps back 64, byte 21 steps back 1
            // and byte 22 steps forward 2.
            offset += next() * 3 - 64; // breaks may even go backwards
            b.offset = offset;
            b.kind = next() & 7;
            b.signature[0] = next();
            const uint8_t titleLength = next() & 31;
            if (titleLength > 0) {
                titles_.push_back(std::string(titleLength, static_cast<char>(b.signature[0])));
                // The break keeps a bare pointer into the stored string. A deque leaves its
                // elements in place as it grows at the end; a vector would move them, and short
                // strings keep their characters inside the object.
                b.title = titles_.back().data();
                b.titleLength = titleLength;
            }
            breaks_.push_back(b);
        }
        // Links are set on the stored elements, since b was only a local copy. The first break
        // keeps a null previous and the last a null next, provided PageBreak{} starts them so.
        for (std::size_t k = 1; k < breaks_.size(); ++k) {
            breaks_[k - 1].next = &breaks_[k];
            breaks_[k].previous = &breaks_[k - 1];
        }
    }

    uint32_t RecordCount() const override { return static_cast<uint32_t>(records_.size()); }
    // at() throws on an index past the records, so a layout that asks for a record that does not
    // exist ends the run instead of reading stray memory.
    const LineRecord& RecordAt(uint32_t i) const override { return records_.at(i); }
    const PageBreak* FirstBreak() const override { return &breaks_.front(); }
    int LinesPerPage() const override { return linesPerPage_; }
    int LineWidth() const override { return lineWidth_; }
    bool KeepsInitialBlanks() const override { return flags_ & 1; }
    bool CanUpdate() const override { return flags_ & 2; }
    // Keeps the running sum of all deltas, which must be back at zero after Reset.
    void AddToSoftPageTotal(long delta) override { softTotal_ += delta; }
    int ReadDisplayLine(uint32_t index, int32_t, const DisplayLineContext&,
                        std::string& text) override {
        text.assign(static_cast<std::size_t>(RecordAt(index).ByteCount()), 'x');
        // The explicit length 4 keeps the leading NUL, which would otherwise end the literal at
        // once. Each line thus carries a NUL and a line end after its x's, and is four bytes
        // longer than its record says.
        text += std::string("\0y\r\n", 4);
        return 0;
    }
    std::string_view ContentsHeading() const override { return "Table of Contents"; }

    long softTotal_ = 0;

private:
    int linesPerPage_ = 0;
    int lineWidth_ = 0;
    uint8_t flags_ = 0;
    std::vector<LineRecord> records_;
    std::deque<PageBreak> breaks_;
    std::deque<std::string> titles_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    BytesSource source(data, size);
    PageModel model;
    model.BuildPages(source);
    const uint32_t total = model.TotalDisplayLines();
    uint32_t sum = 0;
    // Each page accounts for one display line more than its lines field: pages of 10 and 5 lines
    // must give a total of 17.
    for (const Page* p = model.Pages().First(); p; p = p->next)
        sum += p->lines + 1;
    if (sum != total)
        __builtin_trap();
    std::string segment;
    // Bounds the time one input may take when its pages hold very many display lines.
    const uint32_t limit = total < 5000 ? total : 5000;
    for (uint32_t n = 0; n < limit; ++n) {
        if (model.SeekDisplayLine(source, n) != n)
            __builtin_trap();
        std::size_t length = 0;
        // An empty segment marks the end of the display line, so the sum covers all the text of
        // line n.
        for (model.NextDisplaySegment(source, segment); !segment.empty();
             model.NextDisplaySegment(source, segment))
            length += segment.size();
        if (length > 4096)
            __builtin_trap();
        // The results of these four calls are not compared; they only have to return without a
        // fault for each line.
        model.SourceLineNumber(source, n);
        model.PageStart(source, n);
        model.NextSoftPage(source, n);
        model.PreviousSoftPage(source, n);
    }
    // Seeks beyond the last line, which the loop above never does.
    model.SeekDisplayLine(source, total + 3);
    model.LastDisplayLine(source);
    model.DisplayLineOfPage(source, PageNumber(3, 1));
    model.Reset(source);
    if (source.softTotal_ != 0)
        __builtin_trap();
    return 0;
}
