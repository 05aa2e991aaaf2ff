/*
 * Merges the current pages with the stored entries in one forward pass, which needs both in
 * ascending page number. In automatic mode PrintModeFor reads the flags MarkChangedPages leaves,
 * so marking comes first.
 */
#include "engine/ChangedPages.h"

#include "engine/PageList.h"
#include "engine/ZPageEntryIterator.h"
#include "engine/ZPageIterator.h"

namespace marlinde {

void MarkChangedPages(PageList& pages, std::unique_ptr<ZPageEntryIterator> stored) {
    for (Page* p = pages.First(); p; p = p->next)
        p->setFlag(Page::kNeedsPrinting, true);
    if (!stored)
        return;
    const PageEntry* e = stored->Next(nullptr);
    for (Page* p = pages.First(); p && e; p = p->next) {
        // With stored pages 1 and 3, current page 2 skips entry 1 and leaves entry 3 for page 3.
        while (e && e->page < p->number)
            e = stored->Next(e);
        if (e && e->page == p->number && e->signature == p->signature)
            p->setFlag(Page::kNeedsPrinting, false);
    }
}

int PrintModeFor(const PageList& pages, bool automatic) {
    if (!automatic)
        return kManualPages;
    for (const Page* p = pages.First(); p; p = p->next)
        if (p->needsPrinting())
            return kChangedPages;
    return kNothingToPrint;
}

} // namespace marlinde
