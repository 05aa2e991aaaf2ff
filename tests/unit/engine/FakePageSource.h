/*
 * Feeds a PageModel from strings in memory, so page layout can be tested without a file or a
 * scanner. Load turns each string into a record and, for markers, a break as well, both placed by
 * one running byte offset. The overrides serve this data and count the reads, and DisplayLines
 * drives a model over the source and collects what it would show.
 */
#pragma once

#include "engine/LineHash.h"
#include "engine/LineRecord.h"
#include "engine/PageBreak.h"
#include "engine/PageModel.h"

#include <deque>
#include <string>
#include <vector>

namespace marlinde::test {

// A scanned file held in memory, described one line per string:
//   "#T Title"  topic marker        "#G Title"  group topic marker
//   "#H"        hard break marker    ""          blank line
//   ">text"     continuation of a split line
//   anything else: a code line
class FakePageSource : public PageSource {
public:
    FakePageSource(std::vector<std::string> lines, int linesPerPage, int lineWidth = 40)
        : linesPerPage_(linesPerPage), lineWidth_(lineWidth) {
        Load(std::move(lines));
    }

    void Load(std::vector<std::string> lines) {
        lines_ = std::move(lines);
        records_.clear();
        breaks_.clear();
        titles_.clear();
        // The list opens with a directory break at offset -1, ahead of the first byte, so
        // FirstBreak has a node to return even for an empty file.
        AddBreak(-1, kTopicBreak, "DIRECTORY");
        LineHashIndex k;
        int32_t offset = 0;
        for (const std::string& line : lines_) {
            LineRecord r{};
            // The two extra bytes stand for CR LF, and a record holds at most 127: "abc" counts 5
            // bytes, a string of 200 characters counts 127.
            const int bytes = static_cast<int>(std::min<std::size_t>(line.size() + 2, 127));
            if (line.empty()) {
                r.Set(0, 0, LineKind::Blank, 0, bytes, false);
            } else if (line[0] == '#') {
                r.Set(0, 0, LineKind::Marker, 0, bytes, false);
                // A title starts at the fourth character, after "#T " or "#G ". Such a line needs
                // at least three characters, as substr throws beyond the end.
                const int kind = line[1] == 'T'   ? kTopicBreak
                                 : line[1] == 'G' ? kGroupTopicBreak
                                                  : kHardBreak;
                // The offset is still that of the marker line itself: after one line "ab" of 4
                // bytes, a marker's break lies at 4.
                AddBreak(offset, kind, kind == kHardBreak ? "" : line.substr(3));
            } else {
                const bool continues = line[0] == '>';
                LineHash h = HashLine(k, line, false, false);
                r.Set(h.bytes[0], h.bytes[1], LineKind::Code, continues ? 31 : 0, bytes, false);
            }
            records_.push_back(r);
            offset += r.ByteCount();
        }
    }

    // A break made in memory (not yet in the file) before line `index`.
    PageBreak* InsertBreakBefore(std::size_t index, int kind, const std::string& title = {}) {
        // Adding the sizes of the lines before it gives the start of line `index`; an index equal
        // to the record count means the end of the file.
        int32_t offset = 0;
        for (std::size_t i = 0; i < index; ++i)
            offset += records_[i].ByteCount();
        PageBreak* b = AddBreak(offset, kind, title);
        b->length = 0;
        // Keep the list in file order.
        breaks_.back().next = nullptr;
        // AddBreak has linked the new node behind the one stored before it, and that link is
        // undone first. The walk starts at the directory break, whose offset is below any line's,
        // so prev is never null. It passes equal offsets, so with breaks at -1, 4 and 20 a new one
        // at 4 goes between 4 and 20.
        PageBreak* prev = &breaks_.front();
        PageBreak* last = b->previous;
        last->next = nullptr;
        while (prev->next && prev->next->offset <= offset)
            prev = prev->next;
        b->next = prev->next;
        b->previous = prev;
        if (prev->next)
            prev->next->previous = b;
        prev->next = b;
        return b;
    }

    uint32_t RecordCount() const override { return static_cast<uint32_t>(records_.size()); }
    const LineRecord& RecordAt(uint32_t i) const override {
        // The counter is mutable because this override is const.
        ++recordReads_;
        return records_[i];
    }
    const PageBreak* FirstBreak() const override { return &breaks_.front(); }
    int LinesPerPage() const override { return linesPerPage_; }
    int LineWidth() const override { return lineWidth_; }
    bool KeepsInitialBlanks() const override { return keepsBlanks_; }
    bool CanUpdate() const override { return canUpdate_; }
    void AddToSoftPageTotal(long delta) override { softTotal_ += delta; }
    int ReadDisplayLine(uint32_t i, int32_t, const DisplayLineContext&,
                        std::string& text) override {
        ++reads_;
        // The string comes back whole, with its leading "#T" or ">", and the offset and context
        // are ignored.
        text = lines_[i] + "\r\n";
        return records_[i].Kind() == LineKind::Blank ? 2 : 0;
    }
    std::string_view ContentsHeading() const override { return "Table of Contents"; }

    int linesPerPage_;
    int lineWidth_;
    bool keepsBlanks_ = false;
    bool canUpdate_ = true;
    // Load leaves this total and the two read counters alone, so a test that reloads must compare
    // differences or reset them.
    long softTotal_ = 0;
    int reads_ = 0;
    mutable long recordReads_ = 0;
    std::vector<std::string> lines_;
    std::vector<LineRecord> records_;
    // A deque, because push_back leaves existing elements where they are; the next and previous
    // pointers, and the title pointers into titles_, would dangle if a vector moved its elements.
    std::deque<PageBreak> breaks_;
    std::deque<std::string> titles_;

private:
    PageBreak* AddBreak(int32_t offset, int kind, const std::string& title) {
        PageBreak b{};
        b.offset = offset;
        b.kind = static_cast<uint8_t>(kind);
        b.length = 5;
        // Without a title the pointer stays null and the signature zero. With one, the break
        // points into the copy in titles_, and the length must fit in 8 bits.
        if (!title.empty()) {
            titles_.push_back(title);
            b.title = titles_.back().data();
            b.titleLength = static_cast<uint8_t>(title.size());
            LineHashIndex k;
            LineHash h = HashTitle(k, title);
            b.signature[0] = h.bytes[0];
            b.signature[1] = h.bytes[1];
        }
        PageBreak* prev = breaks_.empty() ? nullptr : &breaks_.back();
        breaks_.push_back(b);
        PageBreak* node = &breaks_.back();
        node->previous = prev;
        if (prev)
            prev->next = node;
        return node;
    }
};

// Every display line as text: "kind|text" with segments joined.
inline std::vector<std::string> DisplayLines(PageModel& model, PageSource& source) {
    std::vector<std::string> out;
    for (uint32_t n = 0; n < model.TotalDisplayLines(); ++n) {
        model.SeekDisplayLine(source, n);
        std::string seg, text;
        // The first segment decides the kind of the whole line; an empty segment marks its end.
        int kind = model.NextDisplaySegment(source, seg);
        while (!seg.empty()) {
            text += seg;
            model.NextDisplaySegment(source, seg);
        }
        out.push_back(std::to_string(kind) + "|" + text);
    }
    return out;
}

} // namespace marlinde::test
