/*
 * Checks how pages are marked for printing by comparing a page list with stored pairs of page key
 * and signature, and how an iterator then gives out the marked pages. Fill builds the list,
 * MarkChangedPages sets its flags, and NeedsPrinting turns them into one character per page, so a
 * single comparison covers the whole list. The iterator test sets the flags by hand and so does
 * not depend on the marking.
 */
#include "engine/ChangedPages.h"
#include "engine/PageList.h"
#include "engine/PageNumber.h"
#include "engine/ZPageIterator.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace marlinde {
namespace {

// Page entries held in a vector, as a telltale record gives them.
class Entries : public ZPageEntryIterator {
public:
    explicit Entries(std::vector<PageEntry> e) : entries_(std::move(e)) {}
    // Null restarts at the first entry; any other pointer just means "advance", because the
    // position is kept in i_ and the argument is not looked up.
    const PageEntry* Next(const PageEntry* previous) override {
        i_ = previous ? i_ + 1 : 0;
        return i_ < entries_.size() ? &entries_[i_] : nullptr;
    }
    std::size_t Count() const override { return entries_.size(); }

private:
    std::vector<PageEntry> entries_;
    std::size_t i_ = 0;
};

// Pages are appended in the order given, so callers must list them in page order themselves. The
// Clear lets one test fill the same list twice.
void Fill(PageList& list, const std::vector<std::pair<PageNumber, uint32_t>>& pages) {
    list.Clear();
    for (auto [number, signature] : pages) {
        Page* p = list.NewPage();
        p->number = number.Key();
        p->signature = signature;
        list.Append(p);
    }
}

std::string NeedsPrinting(const PageList& list) {
    std::string s;
    for (const Page* p = list.First(); p; p = p->next)
        s += p->needsPrinting() ? "P" : "-";
    return s;
}

TEST(ChangedPagesTest, NeverPrintedFileHasEveryPageToPrint) {
    PageList list;
    Fill(list, {{{1, 0}, 5}, {{2, 0}, 6}});
    MarkChangedPages(list, nullptr);
    EXPECT_EQ(NeedsPrinting(list), "PP");
    EXPECT_EQ(PrintModeFor(list, true), kChangedPages);
    EXPECT_EQ(PrintModeFor(list, false), kManualPages);
}

TEST(ChangedPagesTest, ClearsPagesStoredWithTheSameNumberAndSignature) {
    PageList list;
    // Expected result, page by page: 0.0, 1.1 and 3.0 match and are cleared; 1.0 has no entry; 2.0
    // is stored with signature 99, not 4, and the entry 2.5 that does carry 4 has another number.
    Fill(list, {{{0, 0}, 1}, {{1, 0}, 2}, {{1, 1}, 3}, {{2, 0}, 4}, {{3, 0}, 5}, {{40000, 0}, 6}});
    // Entries in ascending signed order: the negative key first.
    MarkChangedPages(
        list, std::make_unique<Entries>(std::vector<PageEntry>{{PageNumber(40000, 0).Key(), 6},
                                                               {PageNumber(0, 0).Key(), 1},
                                                               {PageNumber(1, 1).Key(), 3},
                                                               {PageNumber(2, 0).Key(), 99},
                                                               {PageNumber(2, 5).Key(), 4},
                                                               {PageNumber(3, 0).Key(), 5}}));
    // 40000 is last in page order but first among the entries: it is passed.
    EXPECT_EQ(NeedsPrinting(list), "-P-P-P");
    // With no entries, the pages cleared by the call before are marked again, so flags do not
    // carry over.
    MarkChangedPages(list, std::make_unique<Entries>(std::vector<PageEntry>{}));
    EXPECT_EQ(NeedsPrinting(list), "PPPPPP");

    Fill(list, {{{1, 0}, 2}});
    MarkChangedPages(
        list, std::make_unique<Entries>(std::vector<PageEntry>{{PageNumber(1, 0).Key(), 2}}));
    EXPECT_EQ(NeedsPrinting(list), "-");
    EXPECT_EQ(PrintModeFor(list, true), kNothingToPrint);
}

TEST(ZPageIteratorTest, GivesEntriesWithAdjacency) {
    PageList list;
    Fill(list, {{{1, 0}, 11}, {{2, 0}, 12}, {{3, 0}, 13}, {{5, 0}, 15}});
    int i = 0;
    // Page 2 is left unmarked, which makes a gap in the list before page 3.
    for (Page* p = list.First(); p; p = p->next, ++i)
        p->flags = i == 1 ? 0 : Page::kNeedsPrinting;
    ZPageIterator it(list, kPagesToPrint, kChangedPages);
    std::vector<std::pair<int32_t, bool>> got;
    for (const PageEntry* e = it.Next(nullptr); e; e = it.Next(e)) {
        // adjacent() takes no argument and speaks of the entry just returned, so it is read before
        // the next call of Next.
        got.push_back({e->page, it.adjacent()});
        EXPECT_EQ(e->signature, 10u + static_cast<uint32_t>(PageNumber::FromKey(e->page).major));
    }
    // Adjacency goes by place in the list, not by number: 3 follows the skipped page 2 and gives
    // false, while 5 comes right after 3 and gives true although there is no page 4.
    std::vector<std::pair<int32_t, bool>> expected = {{PageNumber(1, 0).Key(), false},
                                                      {PageNumber(3, 0).Key(), false},
                                                      {PageNumber(5, 0).Key(), true}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(it.Count(), 3u);
    EXPECT_EQ(it.Next(nullptr)->page, PageNumber(1, 0).Key()); // starts over
}

} // namespace
} // namespace marlinde
