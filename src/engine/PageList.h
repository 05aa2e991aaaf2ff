#pragma once

#include "engine/Page.h"

#include <cstddef>
#include <cstdint>

namespace marlinde {

// The pages of one file in page order. Nodes of a previous layout go to a free
// list and are reused before new ones are made, so repeated layouts of the same
// file (every page-break edit lays it out again) do not grow memory.
class PageList {
public:
    PageList() = default;
    ~PageList() { Release(); }
    PageList(const PageList&) = delete;
    PageList& operator=(const PageList&) = delete;

    // Moves every page to the free list.
    void Clear();
    // Drops every node and chunk.
    void Release();
    // Moves the pages into one chunk of just their number when they take
    // more room than that (several chunks, nodes not yet handed out, or
    // free ones); false when nothing moved. Every pointer to a page is then
    // stale: only for a list nobody holds pages of.
    bool Compact();
    // A fresh node copied from `model` (or zeroed), not yet in the list.
    Page* NewPage(const Page* model = nullptr);
    void Append(Page* page);

    Page* First() const { return first_; }
    Page* Last() const { return last_; }
    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // Nodes ever made (for tests of the reuse).
    std::size_t NodesAllocated() const { return made_; }

private:
    // Nodes live in chunks that never move, each twice the size of the one
    // before (from two): a file of few pages takes little, and nothing at
    // all before its first page. A chunk is its header followed by its nodes.
    struct Chunk {
        Chunk* next; // the chunk made before
    };
    static constexpr std::size_t kChunkHeader =
        (sizeof(Chunk) + alignof(Page) - 1) / alignof(Page) * alignof(Page);

    // The room after the newest chunk's last node.
    Page* ChunkEnd() const {
        return chunks_ == nullptr
                   ? nullptr
                   : reinterpret_cast<Page*>(reinterpret_cast<char*>(chunks_) + kChunkHeader) +
                         lastChunk_;
    }

    Chunk* chunks_ = nullptr; // the newest first
    Page* spare_ = nullptr;   // the next node not yet made in the newest chunk
    Page* free_ = nullptr;
    Page* first_ = nullptr;
    Page* last_ = nullptr;
    // Counts of one file's pages: a file has at most a few tens of thousands.
    std::uint32_t lastChunk_ = 0; // nodes the newest chunk holds
    std::uint32_t made_ = 0;      // nodes handed out from chunks
    std::uint32_t count_ = 0;
};

} // namespace marlinde
