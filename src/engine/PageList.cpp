/*
 * Hands out page nodes and links them in order. NewPage takes from the free list first, then from
 * the spare range (lent room or the newest chunk), and makes a new chunk when both are empty.
 * Clear keeps the nodes for reuse, while Release frees the chunks, so no page pointer may be used
 * after it.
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
    while (chunks_) {
        Chunk* next = chunks_->next;
        ::operator delete(chunks_);
        chunks_ = next;
    }
    spare_ = spareEnd_ = nullptr;
    lastChunk_ = 0;
    made_ = 0;
    free_ = first_ = last_ = nullptr;
    count_ = 0;
}

void PageList::Lend(void* room, std::size_t bytes) {
    if (made_ != 0 || room == nullptr) {
        return;
    }
    auto at = reinterpret_cast<std::uintptr_t>(room);
    // Rounds up to the alignment of a node: if that is 8, address 1003 becomes 1008 and the 5
    // bytes skipped come off the room.
    const std::uintptr_t aligned = (at + alignof(Page) - 1) & ~(std::uintptr_t{alignof(Page)} - 1);
    if (aligned - at + sizeof(Page) > bytes) {
        return;
    }
    spare_ = reinterpret_cast<Page*>(aligned);
    spareEnd_ = spare_ + (bytes - (aligned - at)) / sizeof(Page);
}

Page* PageList::NewPage(const Page* model) {
    Page* p;
    if (free_) {
        p = free_;
        free_ = p->next;
    } else {
        if (spare_ == spareEnd_) {
            // Chunk sizes run 2, 4, 8 and so on up to 256, then stay there.
            lastChunk_ = lastChunk_ == 0 ? 2 : std::min<std::uint32_t>(lastChunk_ * 2, 256);
            void* memory = ::operator new(kChunkHeader + lastChunk_ * sizeof(Page));
            auto* chunk = static_cast<Chunk*>(memory);
            chunk->next = chunks_;
            chunks_ = chunk;
            spare_ = reinterpret_cast<Page*>(static_cast<char*>(memory) + kChunkHeader);
            spareEnd_ = spare_ + lastChunk_;
        }
        p = new (spare_++) Page{};
        ++made_;
    }
    *p = model ? *model : Page{};
    // A copied model brings its own links along, which must not lead from the new node into the
    // list.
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
