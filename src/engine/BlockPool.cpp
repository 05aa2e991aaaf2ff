#include "engine/BlockPool.h"

#include "engine/BlockAllocator.h"

#include <cstring>

namespace marlinde {

namespace {
char* LinkOf(char* block) {
    char* next = nullptr;
    std::memcpy(&next, block, sizeof next);
    return next;
}
void SetLink(char* block, char* next) {
    std::memcpy(block, &next, sizeof next);
}
} // namespace

void* BlockPool::Allocate(std::size_t bytes, std::size_t alignment) {
    if (bytes == 0 || bytes > kSpace) {
        return nullptr;
    }
    std::size_t start = (used_ + alignment - 1) & ~(alignment - 1);
    if (current_ == nullptr || start + bytes > kSpace) {
        char* block = static_cast<char*>(allocator_->AllocateBlock());
        if (block == nullptr) {
            return nullptr;
        }
        SetLink(block, nullptr);
        if (current_ == nullptr) {
            first_ = block;
        } else {
            SetLink(current_, block);
        }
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
    char* block = first_;
    while (block != nullptr) {
        char* next = LinkOf(block);
        allocator_->FreeBlock(block);
        block = next;
    }
    first_ = current_ = nullptr;
    used_ = 0;
    blocks_ = 0;
}

void BlockPool::ReleaseLast() {
    if (current_ == nullptr) {
        return;
    }
    char* before = nullptr;
    for (char* block = first_; block != current_; block = LinkOf(block)) {
        before = block;
    }
    allocator_->FreeBlock(current_);
    --blocks_;
    if (before == nullptr) {
        first_ = current_ = nullptr;
        used_ = 0;
        return;
    }
    SetLink(before, nullptr);
    current_ = before;
    used_ = static_cast<std::uint16_t>(kSpace);
}

char* BlockPool::NextSpace(const char* space) {
    char* next = LinkOf(const_cast<char*>(space) - kLinkSize);
    return next == nullptr ? nullptr : next + kLinkSize;
}

} // namespace marlinde
