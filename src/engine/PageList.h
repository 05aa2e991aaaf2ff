#pragma once

#include "engine/Page.h"

#include <cstddef>
#include <deque>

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
    std::size_t NodesAllocated() const { return storage_.size(); }

private:
    std::deque<Page> storage_; // stable addresses
    Page* free_ = nullptr;
    Page* first_ = nullptr;
    Page* last_ = nullptr;
    std::size_t count_ = 0;
};

} // namespace marlinde
