/*
 * Builds pages in raw chunks and links them into a list. Clear keeps the memory for the next
 * layout, while Release frees it and leaves every Page pointer dangling. A node from NewPage is
 * outside the list and its count until Append links it.
 */
#include "engine/PageList.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace marlinde {

void PageList::Clear() {
    while (first_) {
        Page* p = first_;
        first_ = p->next;
        p->next = free_;
        free_ = p;
    }
    last_ = nullptr;
    count_ = 0;
}

void PageList::Release() {
    // Page has a trivial destructor, so freeing the raw chunks is enough.
    while (chunks_) {
        Chunk* next = chunks_->next;
        ::operator delete(chunks_);
        chunks_ = next;
    }
    spare_ = nullptr;
    lastChunk_ = 0;
    made_ = 0;
    free_ = first_ = last_ = nullptr;
    count_ = 0;
}

bool PageList::Compact() {
    // An empty list returns here too and keeps its chunks and free nodes.
    if (count_ == 0 || (chunks_ != nullptr && chunks_->next == nullptr && free_ == nullptr &&
                        spare_ == ChunkEnd() && lastChunk_ == count_)) {
        return false;
    }
    void* memory = ::operator new(kChunkHeader + count_ * sizeof(Page), std::nothrow);
    if (memory == nullptr) {
        return false; // the pages stay where they are
    }
    auto* chunk = static_cast<Chunk*>(memory);
    chunk->next = nullptr;
    auto* nodes = reinterpret_cast<Page*>(static_cast<char*>(memory) + kChunkHeader);
    std::size_t i = 0;
    for (const Page* p = first_; p; p = p->next, ++i) {
        Page* copy = new (&nodes[i]) Page(*p);
        copy->previous = i == 0 ? nullptr : &nodes[i - 1];
        copy->next = i + 1 == count_ ? nullptr : &nodes[i + 1];
    }
    // Release zeroes count_ and frees the source nodes, so the count is saved and the copying
    // finished first.
    const std::uint32_t count = count_;
    Release();
    chunks_ = chunk;
    lastChunk_ = count;
    spare_ = nodes + count;
    made_ = count_ = count;
    first_ = &nodes[0];
    last_ = &nodes[count - 1];
    return true;
}

Page* PageList::NewPage(const Page* model) {
    Page* p;
    if (free_) {
        p = free_;
        free_ = p->next;
    } else {
        // With no chunk both sides are null, so the first call allocates. Sizes run 2, 4, 8 up to
        // 256; after compacting to 5 pages the next chunk holds 10.
        if (spare_ == ChunkEnd()) {
            const std::uint32_t nodes =
                lastChunk_ == 0 ? 2 : std::min<std::uint32_t>(lastChunk_ * 2, 256);
            void* memory = ::operator new(kChunkHeader + nodes * sizeof(Page));
            lastChunk_ = nodes;
            auto* chunk = static_cast<Chunk*>(memory);
            chunk->next = chunks_;
            chunks_ = chunk;
            spare_ = reinterpret_cast<Page*>(static_cast<char*>(memory) + kChunkHeader);
        }
        p = new (spare_++) Page{};
        ++made_;
    }
    *p = model ? *model : Page{};
    // The copy brought the model's links along.
    p->next = nullptr;
    p->previous = nullptr;
    return p;
}

void PageList::Append(Page* page) {
    page->next = nullptr;
    page->previous = last_;
    if (last_)
        last_->next = page;
    else
        first_ = page;
    last_ = page;
    ++count_;
}

} // namespace marlinde
