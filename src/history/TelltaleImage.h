#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace marlinde {

// The byte layout of a telltale file: blocks of at most kMaxBlockLength bytes,
// each an 8-byte header (length, created) followed by whole file records of
// 60 bytes plus 8 per page entry. All numbers little-endian.
namespace telltale {
inline constexpr std::size_t kBlockHeader = 8;
inline constexpr std::size_t kMaxBlockLength = 32800;
inline constexpr std::size_t kRecordHead = 60;
inline constexpr std::size_t kPageEntrySize = 8;
inline constexpr std::size_t kMaxPageEntries =
    (kMaxBlockLength - kBlockHeader - kRecordHead) / kPageEntrySize; // 4091
inline constexpr std::size_t kKeyOffset = 8;
inline constexpr std::size_t kKeySize = 11;
inline constexpr std::size_t kCompleteTimeOffset = 20;
inline constexpr std::size_t kAttributesOffset = 24;
inline constexpr std::size_t kAttributesSize = 34;
inline constexpr std::size_t kPageCountOffset = 58;

uint16_t Get16(const uint8_t* p);
uint32_t Get32(const uint8_t* p);
void Put16(uint8_t* p, uint16_t v);
void Put32(uint8_t* p, uint32_t v);
// Unsigned byte comparison of two 11-byte keys in name order.
int CompareKeys(const uint8_t* a, const uint8_t* b);
} // namespace telltale

// A read-only view of one file record, pointing into the bytes it was read
// from or built in.
struct TelltaleRecordView {
    const uint8_t* bytes = nullptr;
    std::size_t size = 0; // 60 + 8 * pageCount

    const uint8_t* key() const { return bytes + telltale::kKeyOffset; }
    uint32_t completeTime() const { return telltale::Get32(bytes + telltale::kCompleteTimeOffset); }
    const uint8_t* attributes() const { return bytes + telltale::kAttributesOffset; }
    uint16_t pageCount() const { return telltale::Get16(bytes + telltale::kPageCountOffset); }
    int32_t page(std::size_t i) const;
    uint32_t signature(std::size_t i) const;
};

// A whole telltale file in memory. Reading never trusts the bytes: a header
// that is too short, too long or runs past the end stops the walk, a record
// that runs past its block ends that block, and a record out of key order (or a
// repeated key) is left out. Whatever was intact is kept, so a write from this
// image is always sound.
class TelltaleImage {
public:
    TelltaleImage() = default;
    TelltaleImage(const TelltaleImage&) = delete;
    TelltaleImage& operator=(const TelltaleImage&) = delete;
    TelltaleImage(TelltaleImage&&) = default;
    TelltaleImage& operator=(TelltaleImage&&) = default;

    // Takes the file's bytes and walks them.
    void Parse(std::vector<uint8_t> bytes);
    void Clear();

    uint32_t created() const { return created_; }
    bool damaged() const { return damaged_; }
    const std::vector<TelltaleRecordView>& records() const { return records_; }
    // The bytes the last Parse took (the file as read).
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // Binary search by key in name order.
    const TelltaleRecordView* Find(const uint8_t* key) const;

    // After a write of `records` (in ascending key order, each viewing the
    // bytes this image holds or one of `added`): the image holds what a read
    // of the file written would give, without a second copy of the records
    // it already held. The records left out stay in memory until holding
    // them costs more than the records still in use, then the rest is packed.
    void Replace(uint32_t created, std::vector<TelltaleRecordView> records,
                 std::vector<std::vector<uint8_t>> added);

    // Packs records (already in ascending key order, each at most
    // kMaxBlockLength - 8 bytes) into blocks. No record is split; an empty
    // list gives one block holding only its header.
    static std::vector<std::vector<uint8_t>>
    EncodeBlocks(uint32_t created, std::span<const TelltaleRecordView> records);
    // The same blocks handed to `write` one by one, so that a whole file is
    // never held at once; stops at the first nonzero result and gives it.
    static int StreamBlocks(uint32_t created, std::span<const TelltaleRecordView> records,
                            const std::function<int(const std::vector<uint8_t>& block)>& write);

private:
    std::vector<uint8_t> bytes_;
    // Records that came with writes since the last Parse.
    std::vector<std::vector<uint8_t>> added_;
    std::vector<TelltaleRecordView> records_;
    uint32_t created_ = 0;
    bool damaged_ = false;
};

} // namespace marlinde
