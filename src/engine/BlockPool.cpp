/*
 * Serves small allocations by advancing an offset through the newest block, and chains a fresh
 * block in front when the request does not fit. The link in each block's first bytes is the only
 * record of the older ones, so it is read before the block is returned.
 */
#include "engine/BlockPool.h"

#include "engine/BlockAllocator.h"

#include <cstring>

namespace marlinde {

namespace {
char* LinkOf(char* block) {
    char* before = nullptr;
    std::memcpy(&before, block, sizeof before);
    return before;
}
void SetLink(char* block, char* before) {
    std::memcpy(block, &before, sizeof before);
}
} // namespace

void* BlockPool::Allocate(std::size_t bytes, std::size_t alignment) {
    if (bytes == 0 || bytes > kSpace) {
        return nullptr;
    }
    // Rounds up to the alignment, a power of two: 13 used bytes with alignment 8 start at 16.
    std::size_t start = (used_ + alignment - 1) & ~(alignment - 1);
    if (current_ == nullptr || start + bytes > kSpace) {
        char* block = static_cast<char*>(allocator_->AllocateBlock());
        if (block == nullptr) {
            return nullptr;
        }
        SetLink(block, current_);
        current_ = block;
        ++blocks_;
        start = 0;
    }
    char* p = current_ + kLinkSize + start;
    used_ = static_cast<std::uint16_t>(start + bytes);
    std::memset(p, 0, bytes);
    return p;
}

void BlockPool::Clear() {
    while (current_ != nullptr) {
        ReleaseLast();
    }
    used_ = 0;
}

void BlockPool::ReleaseLast() {
    if (current_ == nullptr) {
        return;
    }
    char* before = LinkOf(current_);
    allocator_->FreeBlock(current_);
    current_ = before;
    --blocks_;
    // The older block's fill level was not kept; marking it full makes the next Allocate open a
    // new block.
    used_ = static_cast<std::uint16_t>(before == nullptr ? 0 : kSpace);
}

} // namespace marlinde
