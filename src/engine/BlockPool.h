#pragma once

#include <cstddef>
#include <cstdint>

namespace marlinde {

class BlockAllocator;

// A per-file pool: a chain of 1,024-byte blocks (8 bytes of chain link, 1,016
// bytes of space). Allocations are taken from the end of the current block;
// nothing is freed on its own, the pool is emptied as a whole.
class BlockPool {
public:
    static constexpr std::size_t kLinkSize = 8;
    static constexpr std::size_t kSpace = 1016;

    explicit BlockPool(BlockAllocator& allocator) : allocator_(&allocator) {}
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() { Clear(); }

    // `bytes` (1 to 1,016) of zeroed space aligned to `alignment` (1, 2, 4 or
    // 8), or nullptr when it cannot be had.
    void* Allocate(std::size_t bytes, std::size_t alignment = 8);
    // Returns every block to the allocator.
    void Clear();
    // Returns the current block to the allocator, and with it every
    // allocation in it; the pool goes on after the block before, taken as
    // full.
    void ReleaseLast();

    int Blocks() const { return blocks_; }

private:
    BlockAllocator* allocator_;
    // The newest block; each block's link leads to the one made before it.
    char* current_ = nullptr;
    // Within the current block's space (every file has two pools: kept small).
    std::uint16_t used_ = 0;
    int blocks_ = 0;
};

} // namespace marlinde
