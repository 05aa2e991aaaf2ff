/*
 * Walks a page list and yields the pages that pass one flag test, which the constructor derives
 * from the kind and print selection. Next keeps its place in current_ and refills a single entry,
 * while NextPage leaves the position to its caller.
 */
#include "engine/ZPageIterator.h"

#include "engine/PageList.h"

namespace marlinde {

ZPageIterator::ZPageIterator(const PageList& pages, int kind, int printSelection) : pages_(pages) {
    switch (kind) {
    case kAllPages:
        test_ = -1;
        break;
    case kPagesToPrint:
        test_ = printSelection == kManualPages ? Page::kManual : Page::kNeedsPrinting;
        break;
    case kManualPagesOnly:
        test_ = Page::kManual;
        break;
    case kPagesNeedingPrinting:
        test_ = Page::kNeedsPrinting;
        break;
    default:
        // No flag to test: the count stays 0 and NextPage gives none at once.
        test_ = 0;
        break;
    }
    if (test_ == -1) {
        count_ = pages.Count();
    } else if (test_ != 0) {
        for (const Page* p = pages.First(); p; p = p->next)
            count_ += Selects(*p) ? 1 : 0;
    }
}

bool ZPageIterator::Selects(const Page& page) const {
    // -1 needs its own test, because as a mask it would still miss a page whose flags are 0.
    return test_ == -1 || (page.flags & test_) != 0;
}

const Page* ZPageIterator::NextPage(const Page* previous) const {
    if (test_ == 0)
        return nullptr;
    const Page* p = previous ? previous->next : pages_.First();
    while (p && !Selects(*p))
        p = p->next;
    return p;
}

const PageEntry* ZPageIterator::Next(const PageEntry* previous) {
    const Page* before = previous ? current_ : nullptr;
    // After the end current_ is none, and going on would start again at the first page.
    if (previous && !current_)
        return nullptr;
    current_ = NextPage(before);
    adjacent_ = Adjacent(current_, before);
    if (!current_)
        return nullptr;
    entry_.page = current_->number;
    entry_.signature = current_->signature;
    return &entry_;
}

bool ZPageIterator::Adjacent(const Page* page, const Page* yieldedBefore) {
    // With pages 1, 2, 3 and 2 not selected, 3 is yielded after 1 but its previous page is 2, so
    // they are not adjacent.
    return page && yieldedBefore && page->previous == yieldedBefore;
}

} // namespace marlinde
