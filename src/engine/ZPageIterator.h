#pragma once

#include "engine/ZPageEntryIterator.h"

#include <cstddef>

namespace marlinde {

class PageList;
struct Page;

// Print selection of a paginated file; the numbers also pick its list icon.
enum PrintSelection : int { kNothingToPrint = 16, kChangedPages = 17, kManualPages = 18 };

// Which pages a page iterator yields.
enum PageKind : int {
    kNoPages = 0,
    kAllPages = 1,
    kPagesToPrint = 2,
    kManualPagesOnly = 3,
    kPagesNeedingPrinting = 4
};

// The pages of one file of one kind, in page order, as page entries for the
// print history.
class ZPageIterator : public ZPageEntryIterator {
public:
    ZPageIterator(const PageList& pages, int kind, int printSelection);

    const PageEntry* Next(const PageEntry* previous) override;
    std::size_t Count() const override { return count_; }
    // Whether the entry last given directly follows, in page order, the one
    // given before it.
    bool adjacent() const { return adjacent_; }

    // The first page when `previous` is none, else the next one of the kind.
    const Page* NextPage(const Page* previous) const;
    // Whether `page` directly follows, in page order, the page yielded before it.
    static bool Adjacent(const Page* page, const Page* yieldedBefore);
    bool Selects(const Page& page) const;

private:
    const PageList& pages_;
    int test_; // the flag tested: 0 none, -1 every page, else a Page flag
    std::size_t count_ = 0;
    const Page* current_ = nullptr;
    bool adjacent_ = false;
    PageEntry entry_;
};

} // namespace marlinde
