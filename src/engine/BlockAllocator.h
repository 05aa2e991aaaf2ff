#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace marlinde {

// The one application-wide source of 1,024-byte blocks for the per-file pools.
// Blocks are carved from 16,384-byte areas (sixteen blocks each); returned
// blocks are kept on a free list and reused first, and an area goes back to the
// system as soon as all sixteen of its blocks have been returned. A worker's
// allocator is also given blocks back by the thread that schedules the files
// it paginated while it goes on with others, so each call takes a lock (once
// per 1,024 bytes, which costs nothing next to filling them).
class BlockAllocator {
public:
    static constexpr std::size_t kBlockSize = 1024;
    static constexpr std::size_t kAreaSize = 16384;
    static constexpr int kBlocksPerArea = 16;

    BlockAllocator() = default;
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;
    ~BlockAllocator();

    // A block aligned to 1,024 bytes, or nullptr when the system has no memory.
    void* AllocateBlock();
    void FreeBlock(void* block);

    // Storage of any size for what a file keeps after its scan, sized to it
    // (from the system heap, with a header of 8 bytes for its size), or
    // nullptr when the system has no memory. The statistics count pieces
    // with the blocks (BlocksFor).
    void* AllocatePiece(std::size_t bytes);
    void FreePiece(void* piece);

    // Areas currently held.
    int AreasHeld() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(areas_.size());
    }
    // Bytes of the pieces handed out and not yet freed, headers included.
    std::size_t PieceBytes() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return pieceBytes_;
    }
    int FreeBlocks() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return freeCount_;
    }
    // Blocks handed out and not yet returned.
    long BlocksInUse() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<long>(areas_.size()) * kBlocksPerArea - freeCount_;
    }
    // The areas that many blocks fill, the last one in part.
    static long AreasFor(long blocks) {
        return blocks <= 0 ? 0 : (blocks + kBlocksPerArea - 1) / kBlocksPerArea;
    }
    // The blocks that many bytes of pieces fill, the last one in part.
    static long BlocksFor(std::size_t pieceBytes) {
        return static_cast<long>((pieceBytes + kBlockSize - 1) / kBlockSize);
    }
    // What the statistics show of this allocator alone, in areas: those held,
    // and the pieces as the blocks they would fill.
    int AreasWithPieces() const {
        return AreasHeld() + static_cast<int>(AreasFor(BlocksFor(PieceBytes())));
    }

private:
    // A free block doubles as a node of the doubly linked free list, so that
    // all blocks of an area can leave the list in constant time.
    struct FreeNode {
        FreeNode* next;
        FreeNode* previous;
    };
    struct Area {
        std::uint16_t freeMask = 0; // bit i: block i is on the free list
    };

    void Unlink(FreeNode* node);
    void PushFront(FreeNode* node);
    static std::uintptr_t AreaOf(const void* p) {
        return reinterpret_cast<std::uintptr_t>(p) & ~(std::uintptr_t{kAreaSize} - 1);
    }

    mutable std::mutex mutex_;
    std::unordered_map<std::uintptr_t, Area> areas_;
    FreeNode* freeList_ = nullptr;
    int freeCount_ = 0;
    std::size_t pieceBytes_ = 0; // pieces handed out, their headers included
};

} // namespace marlinde
