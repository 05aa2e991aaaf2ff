#include "engine/PageList.h"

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
        p = &storage_.emplace_back();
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
