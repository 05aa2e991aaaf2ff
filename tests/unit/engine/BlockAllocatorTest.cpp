#include "engine/BlockAllocator.h"
#include "engine/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace marlinde {
namespace {

TEST(BlockAllocator, AreasAreCarvedReusedAndReturnedWhenAllTheirBlocksAreFree) {
    BlockAllocator allocator;
    std::vector<void*> blocks;
    for (int i = 0; i < 17; ++i) {
        blocks.push_back(allocator.AllocateBlock());
        ASSERT_NE(blocks.back(), nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back()) % 1024, 0u);
    }
    EXPECT_EQ(allocator.AreasHeld(), 2);
    // A returned block is handed out again before a new area is carved.
    void* returned = blocks[3];
    allocator.FreeBlock(returned);
    EXPECT_EQ(allocator.AllocateBlock(), returned);
    // The second area goes as soon as its one block comes back...
    allocator.FreeBlock(blocks[16]);
    EXPECT_EQ(allocator.AreasHeld(), 1);
    // ...the first only when all sixteen have.
    for (int i = 0; i < 15; ++i) {
        allocator.FreeBlock(blocks[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(allocator.AreasHeld(), 1);
    allocator.FreeBlock(blocks[15]);
    EXPECT_EQ(allocator.AreasHeld(), 0);
    EXPECT_EQ(allocator.FreeBlocks(), 0);
}

TEST(BlockPool, AllocationsFillBlocksAndTheWholePoolIsReleasedAtOnce) {
    BlockAllocator allocator;
    BlockPool pool(allocator);
    EXPECT_EQ(pool.Allocate(0), nullptr);
    EXPECT_EQ(pool.Allocate(1017), nullptr);
    // 254 four-byte records fill one block's 1,016 bytes exactly.
    char* first = static_cast<char*>(pool.Allocate(4, 4));
    for (int i = 1; i < 254; ++i) {
        EXPECT_EQ(static_cast<char*>(pool.Allocate(4, 4)), first + 4 * i);
    }
    EXPECT_EQ(pool.Blocks(), 1);
    char* next = static_cast<char*>(pool.Allocate(4, 4));
    EXPECT_EQ(pool.Blocks(), 2);
    EXPECT_NE(next, first + 4 * 254);
    // An allocation that does not fit the rest of a block starts a new one.
    pool.Allocate(1012);
    EXPECT_EQ(pool.Blocks(), 3);
    // The newest block goes back alone, and the one before counts as full
    // from then on: nothing new lands on what it holds.
    pool.ReleaseLast();
    EXPECT_EQ(pool.Blocks(), 2);
    EXPECT_EQ(allocator.FreeBlocks(), 14);
    for (const std::size_t bytes : {std::size_t{4}, std::size_t{1012}}) {
        const char* p = static_cast<char*>(pool.Allocate(bytes, 4));
        EXPECT_TRUE(p < next || p >= next + BlockPool::kSpace);
    }
    EXPECT_EQ(pool.Blocks(), 3);
    pool.Clear();
    EXPECT_EQ(pool.Blocks(), 0);
    EXPECT_EQ(allocator.AreasHeld(), 0);
}

// Pieces count as the blocks their bytes fill, headers included, until they go.
TEST(BlockAllocator, PiecesCountAsTheBlocksTheyFillUntilFreed) {
    BlockAllocator allocator;
    void* block = allocator.AllocateBlock();
    void* small = allocator.AllocatePiece(100);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(small) % 8, 0u);
    std::memset(small, 1, 100);
    EXPECT_EQ(allocator.PieceBytes(), 108u);
    EXPECT_EQ(allocator.AreasWithPieces(), 2);
    void* large = allocator.AllocatePiece(BlockAllocator::kAreaSize);
    EXPECT_EQ(BlockAllocator::BlocksFor(allocator.PieceBytes()), 17);
    EXPECT_EQ(allocator.AreasWithPieces(), 3);
    EXPECT_EQ(allocator.AreasHeld(), 1);
    allocator.FreePiece(large);
    allocator.FreePiece(nullptr);
    EXPECT_EQ(allocator.PieceBytes(), 108u);
    allocator.FreePiece(small);
    allocator.FreeBlock(block);
    EXPECT_EQ(allocator.PieceBytes(), 0u);
    EXPECT_EQ(allocator.AreasWithPieces(), 0);
    EXPECT_EQ(allocator.AllocatePiece(SIZE_MAX), nullptr);
}

} // namespace
} // namespace marlinde
