/*
 * Builds history files from handmade records and checks how they are packed into blocks and parsed
 * back, whole, altered or cut short. A block starts with its own length, header included, and a
 * creation value, both low byte first, and holds whole records in ascending key order. Parsing
 * stops at the first thing that does not fit, reports damage and keeps the records before it.
 */
#include "history/TelltaleImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace marlinde {
namespace {

using namespace telltale;

// A record with the given name key and page count; pages 1..n.
std::vector<uint8_t> MakeRecord(const char* base, std::size_t pages, uint32_t completeTime = 7) {
    // A head of 60 bytes and 8 per page, so two pages give 76 bytes. The name fills bytes 8 to 15,
    // padded with blanks; one of more than 8 characters would run into the next field.
    std::vector<uint8_t> r(kRecordHead + kPageEntrySize * pages);
    std::memset(r.data() + 8, ' ', 8);
    std::memcpy(r.data() + 8, base, std::strlen(base));
    r[8] |= 0x80;
    r[16] = 'c' | 0x80;
    r[19] = static_cast<uint8_t>(std::strlen(base));
    Put32(r.data() + 20, completeTime);
    r[24] = 80;
    Put16(r.data() + 58, static_cast<uint16_t>(pages));
    for (std::size_t i = 0; i < pages; ++i) {
        // Page n is stored as n << 16, so page 1 becomes the bytes 0, 0, 1, 0; its signature takes
        // the four bytes after it.
        Put32(r.data() + 60 + 8 * i, static_cast<uint32_t>((i + 1) << 16));
        Put32(r.data() + 64 + 8 * i, static_cast<uint32_t>(0xA0000000u + i));
    }
    return r;
}

// The views point into records, which must stay alive until EncodeBlocks returns; the bytes handed
// back are a copy. Callers pass records in ascending key order, since parsing takes a step back
// for damage.
std::vector<uint8_t> FileOf(const std::vector<std::vector<uint8_t>>& records, uint32_t created) {
    std::vector<TelltaleRecordView> views;
    for (const auto& r : records)
        views.push_back({r.data(), r.size()});
    std::vector<uint8_t> all;
    for (const auto& b : TelltaleImage::EncodeBlocks(created, views))
        all.insert(all.end(), b.begin(), b.end());
    return all;
}

TEST(TelltaleImage, EmptyFileIsOneHeaderOnlyBlock) {
    const auto bytes = FileOf({}, 0x01020304);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{8, 0, 0, 0, 4, 3, 2, 1}));
    TelltaleImage image;
    image.Parse(bytes);
    EXPECT_FALSE(image.damaged());
    EXPECT_EQ(image.created(), 0x01020304u);
    EXPECT_TRUE(image.records().empty());
}

TEST(TelltaleImage, RecordLayoutIsLittleEndianAndReadsBack) {
    const auto rec = MakeRecord("main", 2, 0x11223344);
    ASSERT_EQ(rec.size(), 60u + 16u);
    const auto bytes = FileOf({rec}, 99);
    ASSERT_EQ(bytes.size(), 8u + rec.size());
    EXPECT_EQ(Get32(bytes.data()), bytes.size());
    EXPECT_EQ(bytes[8 + 20], 0x44); // completeTime, low byte first
    EXPECT_EQ(bytes[8 + 58], 2);    // pageCount
    EXPECT_EQ(bytes[8 + 62], 1);    // page 1 = 1 << 16
    TelltaleImage image;
    image.Parse(bytes);
    ASSERT_EQ(image.records().size(), 1u);
    const auto& r = image.records()[0];
    EXPECT_EQ(r.completeTime(), 0x11223344u);
    EXPECT_EQ(r.pageCount(), 2);
    EXPECT_EQ(r.page(1), 2 << 16);
    EXPECT_EQ(r.signature(1), 0xA0000001u);
    // The key starts at byte 8 of the record. Find returns the address of the entry in records(),
    // not a copy.
    EXPECT_EQ(image.Find(rec.data() + 8), &r);
}

TEST(TelltaleImage, BlocksNeverExceedTheLimitAndRecordsAreNeverSplit) {
    // 4091 entries: 32788 bytes, alone in a block of exactly 32796.
    const auto largest = MakeRecord("big", kMaxPageEntries);
    EXPECT_EQ(largest.size(), 32788u);
    // 68 bytes: together with the block header and the largest record that would make 32864, over
    // the limit.
    const auto small = MakeRecord("a", 1);
    const auto tiny = MakeRecord("zz", 0);
    std::vector<TelltaleRecordView> views{
        {small.data(), small.size()}, {largest.data(), largest.size()}, {tiny.data(), tiny.size()}};
    const auto blocks = TelltaleImage::EncodeBlocks(5, views);
    // The big record does not fit behind the small one, and the tiny one does
    // not fit behind the big one.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 8u + small.size());
    EXPECT_EQ(blocks[1].size(), 8u + largest.size());
    EXPECT_EQ(blocks[2].size(), 8u + tiny.size());
    for (const auto& b : blocks) {
        EXPECT_LE(b.size(), kMaxBlockLength);
        EXPECT_EQ(Get32(b.data()), b.size());
        EXPECT_EQ(Get32(b.data() + 4), 5u); // every block the same created
    }
    // Records fill a block up to the limit exactly.
    std::vector<std::vector<uint8_t>> many;
    // The leading zeros keep the names in ascending key order as i grows.
    for (int i = 0; i < 200; ++i) {
        char name[9];
        std::snprintf(name, sizeof name, "f%05d", i);
        many.push_back(MakeRecord(name, 50)); // 460 bytes each
    }
    const auto file = FileOf(many, 5);
    TelltaleImage image;
    image.Parse(file);
    EXPECT_FALSE(image.damaged());
    EXPECT_EQ(image.records().size(), 200u);
    // With a 72nd record the block would reach 8 + 72 * 460 = 33128 bytes.
    EXPECT_EQ(Get32(file.data()), 8u + 71u * 460u); // 71 records fit, the 72nd does not
}

TEST(TelltaleImage, DamagedFilesKeepTheirIntactRecords) {
    const auto a = MakeRecord("aaa", 3);
    const auto b = MakeRecord("bbb", 1);
    const auto c = MakeRecord("ccc", 2);
    const auto sound = FileOf({a, b, c}, 42);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::size_t kept;
    };
    auto withLength = [&](uint32_t length) {
        auto bytes = sound;
        Put32(bytes.data(), length);
        return bytes;
    };
    // Reaches the record by walking, as each one before it takes 60 bytes plus 8 for every page it
    // counts. Record 1 starts at 8 + 84 = 92 and record 2 at 92 + 68 = 160.
    auto withPageCount = [&](std::size_t record, uint16_t count) {
        auto bytes = sound;
        std::size_t at = 8;
        for (std::size_t i = 0; i < record; ++i)
            at += kRecordHead + kPageEntrySize * Get16(bytes.data() + at + 58);
        Put16(bytes.data() + at + 58, count);
        return bytes;
    };
    auto twoBlocks = [&](std::vector<uint8_t> first, std::vector<uint8_t> second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    // The number kept follows from where reading has to stop. Raising the last record's page count
    // from 2 to 3 asks for 84 bytes where 76 remain, so aaa and bbb are kept. In the key order
    // case bbb comes after ccc, so the second block adds nothing.
    const Case cases[] = {
        {"block length below 8", withLength(7), 0},
        {"block length 0", withLength(0), 0},
        {"block length past the end", withLength(static_cast<uint32_t>(sound.size() + 1)), 0},
        {"block length over the limit", withLength(40000), 0},
        {"last record runs past its block", withPageCount(2, 3), 2},
        {"middle record runs past its block", withPageCount(1, 60000), 1},
        {"a header cut short", twoBlocks(sound, {8, 0, 0}), 3},
        {"second block out of key order", twoBlocks(sound, FileOf({b}, 42)), 3},
        {"second block damaged, first kept", twoBlocks(sound, {9, 0, 0, 0, 1, 2, 3, 4}), 3},
    };
    for (const Case& k : cases) {
        TelltaleImage image;
        image.Parse(k.bytes);
        EXPECT_TRUE(image.damaged()) << k.what;
        EXPECT_EQ(image.records().size(), k.kept) << k.what;
        // What was kept is still in strict key order, and re-encodes soundly.
        const auto again = FileOf(
            [&] {
                std::vector<std::vector<uint8_t>> v;
                for (const auto& r : image.records())
                    v.emplace_back(r.bytes, r.bytes + r.size);
                return v;
            }(),
            42);
        TelltaleImage reread;
        reread.Parse(again);
        EXPECT_FALSE(reread.damaged()) << k.what;
        EXPECT_EQ(reread.records().size(), k.kept) << k.what;
    }
}

TEST(TelltaleImage, PrefixesOfARealFileReadWithoutHarm) {
    // Three blocks: [aaa] [bbb, full] [c]; only the block ends are sound cuts.
    const auto sound =
        FileOf({MakeRecord("aaa", 3), MakeRecord("bbb", kMaxPageEntries), MakeRecord("c", 9)}, 1);
    const std::size_t ends[] = {0, 92, 92 + 32796, sound.size()};
    ASSERT_EQ(sound.size(), 92u + 32796u + 140u);
    std::vector<std::size_t> cuts;
    // Cuts the first block and the start of the second at every byte; from 400 on, steps of 97
    // keep the run short.
    for (std::size_t n = 0; n <= sound.size(); n += (n < 400 ? 1 : 97))
        cuts.push_back(n);
    // Steps of 97 can jump over a block end, so each end and the two cuts after it are added by
    // hand; min keeps them inside the file.
    for (std::size_t e : ends)
        for (std::size_t d = 0; d < 3; ++d)
            cuts.push_back(std::min(sound.size(), e + d));
    for (std::size_t n : cuts) {
        TelltaleImage image;
        image.Parse(std::vector<uint8_t>(sound.begin(), sound.begin() + n));
        // A cut at 0 counts as an end too: a file of no bytes is sound and has no records.
        const bool atEnd = std::find(std::begin(ends), std::end(ends), n) != std::end(ends);
        EXPECT_EQ(image.damaged(), !atEnd) << n;
        // A record counts only once its whole block is there: a cut at 32887, one byte short of
        // the second block's end, still leaves one.
        EXPECT_EQ(image.records().size(), n >= sound.size() ? 3u
                                          : n >= 92 + 32796 ? 2u
                                          : n >= 92         ? 1u
                                                            : 0u)
            << n;
    }
}

} // namespace
} // namespace marlinde
