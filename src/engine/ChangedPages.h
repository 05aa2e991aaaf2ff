#pragma once

#include <cstddef>
#include <memory>

namespace marlinde {

class PageList;
class ZPageEntryIterator;

// Flags every page as needing printing unless `stored` (the pages last
// printed, from the telltale file; may be none) holds the same page with the
// same signature.
void MarkChangedPages(PageList& pages, std::unique_ptr<ZPageEntryIterator> stored);

// The print selection for a mode: automatic gives kChangedPages when a page
// needs printing, else kNothingToPrint; manual gives kManualPages.
int PrintModeFor(const PageList& pages, bool automatic);

} // namespace marlinde
