#include "engine/PageList.h"

#include <algorithm>
#include <memory>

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

Page* PageList::NewPage(const Page* model) {
    Page* p;
    if (free_) {
        p = free_;
        free_ = p->next;
    } else {
        if (made_ == capacity_) {
            lastChunk_ = chunks_.empty() ? 2 : std::min<std::size_t>(lastChunk_ * 2, 256);
            chunks_.push_back(std::make_unique<Page[]>(lastChunk_));
            capacity_ += lastChunk_;
        }
        // The node's place in the last chunk: what was made before it there.
        p = &chunks_.back()[made_ - (capacity_ - lastChunk_)];
        ++made_;
    }
    *p = model ? *model : Page{};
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
