#pragma once

#include "engine/Page.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace marlinde {

// The pages of one file in page order. Nodes of a previous layout go to a free
// list and are reused before new ones are made, so repeated layouts of the same
// file (every page-break edit lays it out again) do not grow memory.
class PageList {
public:
    PageList() = default;
    PageList(const PageList&) = delete;
    PageList& operator=(const PageList&) = delete;

    // Moves every page to the free list.
    void Clear();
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
    // all before its first page.
    std::vector<std::unique_ptr<Page[]>> chunks_;
    std::size_t made_ = 0;      // nodes handed out from the chunks
    std::size_t capacity_ = 0;  // nodes the chunks hold
    std::size_t lastChunk_ = 0; // nodes the last chunk holds
    Page* free_ = nullptr;
    Page* first_ = nullptr;
    Page* last_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace marlinde
