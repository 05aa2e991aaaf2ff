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

    // Areas currently held (the statistics show this count times 16 K).
    int AreasHeld() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return static_cast<int>(areas_.size());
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
};

} // namespace marlinde
