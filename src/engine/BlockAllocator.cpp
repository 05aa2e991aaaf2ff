/*
 * Hands out fixed blocks cut from aligned areas, and pieces of any size from the heap, with one
 * mutex over the shared records. Each area's free mask mirrors which of its blocks are on the free
 * list, so the two must change together: the mask is what reveals a repeated free and an area that
 * is wholly free. Pieces only carry their size in front and add to a byte count.
 */
#include "engine/BlockAllocator.h"

#include <cstdlib>
#include <cstring>

namespace marlinde {

BlockAllocator::~BlockAllocator() {
    // Pools hand their blocks back before the allocator goes; whatever is
    // still out is released with its area so nothing leaks at exit.
    for (auto& [base, area] : areas_) {
        std::free(reinterpret_cast<void*>(base));
    }
}

// The caller holds the mutex and passes a node that is on the list. The node's own links stay
// stale until PushFront rewrites them.
void BlockAllocator::Unlink(FreeNode* node) {
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        freeList_ = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    }
    --freeCount_;
}

void BlockAllocator::PushFront(FreeNode* node) {
    node->previous = nullptr;
    node->next = freeList_;
    if (freeList_ != nullptr) {
        freeList_->previous = node;
    }
    freeList_ = node;
    ++freeCount_;
}

void* BlockAllocator::AllocateBlock() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (freeList_ == nullptr) {
        // Aligning the area to its own size lets AreaOf find its base by clearing the low bits of
        // a block's address.
        void* memory = std::aligned_alloc(kAreaSize, kAreaSize);
        if (memory == nullptr) {
            return nullptr;
        }
        Area& area = areas_[reinterpret_cast<std::uintptr_t>(memory)];
        // Push in reverse so the area's blocks are handed out in address order.
        for (int i = kBlocksPerArea - 1; i >= 0; --i) {
            PushFront(reinterpret_cast<FreeNode*>(static_cast<char*>(memory) + i * kBlockSize));
        }
        area.freeMask = 0xFFFF;
    }
    FreeNode* node = freeList_;
    Unlink(node);
    std::uintptr_t base = AreaOf(node);
    int index = static_cast<int>((reinterpret_cast<std::uintptr_t>(node) - base) / kBlockSize);
    // A block 3,072 bytes into its area has index 3, so a full mask of 0xFFFF becomes 0xFFF7.
    areas_[base].freeMask &= static_cast<std::uint16_t>(~(1u << index));
    return node;
}

void BlockAllocator::FreeBlock(void* block) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (block == nullptr) {
        return;
    }
    std::uintptr_t base = AreaOf(block);
    auto it = areas_.find(base);
    if (it == areas_.end()) {
        return; // not ours: ignoring it is safer than corrupting the lists
    }
    int index = static_cast<int>((reinterpret_cast<std::uintptr_t>(block) - base) / kBlockSize);
    std::uint16_t bit = static_cast<std::uint16_t>(1u << index);
    if ((it->second.freeMask & bit) != 0) {
        return; // already free
    }
    it->second.freeMask |= bit;
    PushFront(static_cast<FreeNode*>(block));
    if (it->second.freeMask == 0xFFFF) {
        // The list nodes lie inside the area's own memory, so all sixteen must leave the list
        // before that memory is freed.
        for (int i = 0; i < kBlocksPerArea; ++i) {
            Unlink(reinterpret_cast<FreeNode*>(base + i * kBlockSize));
        }
        areas_.erase(it);
        std::free(reinterpret_cast<void*>(base));
    }
}

} // namespace marlinde

namespace marlinde {

namespace {
constexpr std::size_t kPieceHeader = 8;
} // namespace

void* BlockAllocator::AllocatePiece(std::size_t bytes) {
    if (bytes > SIZE_MAX - kPieceHeader) {
        return nullptr;
    }
    const std::size_t total = bytes + kPieceHeader;
    auto* memory = static_cast<char*>(std::malloc(total));
    if (memory == nullptr) {
        return nullptr;
    }
    // The size goes in front of the piece because FreePiece gets only the pointer and must know
    // how much to subtract.
    std::memcpy(memory, &total, sizeof total);
    std::lock_guard<std::mutex> lock(mutex_);
    pieceBytes_ += total;
    return memory + kPieceHeader;
}

void BlockAllocator::FreePiece(void* piece) {
    if (piece == nullptr) {
        return;
    }
    char* memory = static_cast<char*>(piece) - kPieceHeader;
    std::size_t total = 0;
    std::memcpy(&total, memory, sizeof total);
    std::free(memory);
    std::lock_guard<std::mutex> lock(mutex_);
    // Capped at the present count so that the unsigned total cannot wrap below zero.
    pieceBytes_ -= total < pieceBytes_ ? total : pieceBytes_;
}

} // namespace marlinde
