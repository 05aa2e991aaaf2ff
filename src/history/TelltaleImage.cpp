/*
 * Holds print history records in memory as views, sorted by key, into byte buffers the image owns.
 * Parse cuts a file image into blocks and these into records, Find searches them, and Replace
 * swaps in a new list. StreamBlocks writes records in the layout Parse reads. Views point into
 * bytes_ or added_, so a buffer may go only when no view needs it.
 */
#include "history/TelltaleImage.h"

#include <algorithm>
#include <cstring>

namespace marlinde {

namespace telltale {
// Low byte first, whatever the machine's own order or the alignment of p: bytes 34 12 (hex) give
// 0x1234.
uint16_t Get16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Get32(const uint8_t* p) {
    // Widened before shifting, since a top byte of 0x80 or more would not fit a signed int when
    // shifted by 24.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
// Compares as unsigned bytes; Parse and Find must use the same order.
int CompareKeys(const uint8_t* a, const uint8_t* b) {
    return std::memcmp(a, b, kKeySize);
}
} // namespace telltale

using namespace telltale;

int32_t TelltaleRecordView::page(std::size_t i) const {
    // An entry holds the page in its first four bytes and the signature in the next four. The
    // index is not checked against the record's count.
    return static_cast<int32_t>(Get32(bytes + kRecordHead + kPageEntrySize * i));
}

uint32_t TelltaleRecordView::signature(std::size_t i) const {
    return Get32(bytes + kRecordHead + kPageEntrySize * i + 4);
}

void TelltaleImage::Clear() {
    bytes_.clear();
    // clear() alone would keep the memory allocated.
    bytes_.shrink_to_fit();
    added_.clear();
    records_.clear();
    created_ = 0;
    damaged_ = false;
}

void TelltaleImage::Parse(std::vector<uint8_t> bytes) {
    Clear();
    bytes_ = std::move(bytes);
    const uint8_t* data = bytes_.data();
    const std::size_t size = bytes_.size();
    std::size_t offset = 0;
    bool first = true;
    while (offset < size) {
        if (size - offset < kBlockHeader) {
            damaged_ = true;
            break;
        }
        const uint32_t blockLength = Get32(data + offset);
        // The length includes the header, so a smaller one is invalid; a 0 would keep offset in
        // place forever. Records from earlier blocks stay usable.
        if (blockLength < kBlockHeader || blockLength > kMaxBlockLength ||
            blockLength > size - offset) {
            damaged_ = true;
            break;
        }
        // Every block carries the same value; the first one is taken.
        if (first)
            created_ = Get32(data + offset + 4);
        first = false;
        const std::size_t end = offset + blockLength;
        std::size_t at = offset + kBlockHeader;
        while (at < end) {
            // A bad record ends its block, but reading goes on with the next one, whose place
            // follows from the block length.
            if (end - at < kRecordHead) {
                damaged_ = true;
                break;
            }
            const std::size_t length = kRecordHead + kPageEntrySize * Get16(data + at + 58);
            if (length > end - at) {
                damaged_ = true;
                break;
            }
            // The comparison is with the last record kept, not the last one read: keys 1, 5, 3, 4,
            // 6 leave 1, 5, 6. Of equal keys the first stays.
            TelltaleRecordView view{data + at, length};
            // Lookups rely on strictly ascending keys; a record that breaks the
            // order cannot be told apart from its neighbours, so it is left out.
            if (!records_.empty() && CompareKeys(records_.back().key(), view.key()) >= 0)
                damaged_ = true;
            else
                records_.push_back(view);
            at += length;
        }
        offset = end;
    }
}

const TelltaleRecordView* TelltaleImage::Find(const uint8_t* key) const {
    auto it = std::lower_bound(
        records_.begin(), records_.end(), key,
        [](const TelltaleRecordView& r, const uint8_t* k) { return CompareKeys(r.key(), k) < 0; });
    // lower_bound gives the first key not below the one sought, which may be a greater one.
    if (it == records_.end() || CompareKeys(it->key(), key) != 0)
        return nullptr;
    return &*it;
}

void TelltaleImage::Replace(uint32_t created, std::vector<TelltaleRecordView> records,
                            std::vector<std::vector<uint8_t>> added) {
    for (auto& a : added)
        added_.push_back(std::move(a)); // moved, the bytes stay where the views see them
    // The list must come in strictly ascending key order; it is not checked here, and Find depends
    // on it.
    records_ = std::move(records);
    created_ = created;
    damaged_ = false;
    std::size_t live = 0;
    for (const TelltaleRecordView& r : records_)
        live += r.size;
    std::size_t held = bytes_.size();
    for (const auto& a : added_)
        held += a.size();
    // Repacks when dead bytes outweigh the live ones by more than 1 MiB: with 3 MiB live, once
    // over 7 MiB is held.
    if (held <= 2 * live + (std::size_t{1} << 20))
        return;
    std::vector<uint8_t> packed;
    packed.reserve(live);
    for (const TelltaleRecordView& r : records_)
        packed.insert(packed.end(), r.bytes, r.bytes + r.size);
    std::size_t at = 0;
    for (TelltaleRecordView& r : records_) {
        r.bytes = packed.data() + at;
        at += r.size;
    }
    // Moving a vector keeps its buffer, so the views just set stay valid. The old buffers had to
    // last until here, as the copy was read from them.
    bytes_ = std::move(packed);
    added_.clear();
}

int TelltaleImage::StreamBlocks(uint32_t created, std::span<const TelltaleRecordView> records,
                                const std::function<int(const std::vector<uint8_t>&)>& write) {
    std::vector<uint8_t> block;
    block.reserve(kMaxBlockLength);
    // Room for the header, filled in by close once the block's length is known.
    block.assign(kBlockHeader, 0);
    auto close = [&] {
        Put32(block.data(), static_cast<uint32_t>(block.size()));
        Put32(block.data() + 4, created);
        const int result = write(block);
        block.assign(kBlockHeader, 0);
        return result;
    };
    for (const TelltaleRecordView& r : records) {
        if (r.size < kRecordHead || r.size > kMaxBlockLength - kBlockHeader)
            continue; // could never be read back whole
        if (block.size() + r.size > kMaxBlockLength)
            if (const int result = close(); result != 0)
                return result;
        block.insert(block.end(), r.bytes, r.bytes + r.size);
    }
    // Runs even without records, so `created` is still stored, in a block that is just a header.
    return close();
}

std::vector<std::vector<uint8_t>>
TelltaleImage::EncodeBlocks(uint32_t created, std::span<const TelltaleRecordView> records) {
    std::vector<std::vector<uint8_t>> blocks;
    StreamBlocks(created, records, [&](const std::vector<uint8_t>& block) {
        // Must copy, because StreamBlocks reuses its buffer for the next block.
        blocks.push_back(block);
        return 0;
    });
    return blocks;
}

} // namespace marlinde
