/*
 * Follows a page selection from flags to text and back. `Fill` builds a page list with chosen
 * flags, ZPageIterator walks the pages of one kind, FormatSelection writes them as runs with a
 * total, and ApplySelection parses such a text into manual flags, which `Manual` reads back. A
 * text that fails to parse yields the offset of the error and must leave the flags as they were.
 */
#include "engine/PageSelection.h"
#include "engine/PageList.h"
#include "engine/PageNumber.h"
#include "engine/ZPageIterator.h"

#include <gtest/gtest.h>

#include <vector>

namespace marlinde {
namespace {

// A page list with the given numbers; `flags` per page where given.
void Fill(PageList& list, const std::vector<PageNumber>& numbers,
          const std::vector<uint8_t>& flags = {}) {
    // Clearing first lets one list be filled again and again, which the node reuse test and the
    // table loops rely on.
    list.Clear();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        Page* p = list.NewPage();
        p->number = numbers[i].Key();
        // Written even when no flag is given, so a reused node cannot bring flags from an earlier
        // fill.
        p->flags = i < flags.size() ? flags[i] : 0;
        list.Append(p);
    }
}

std::string Manual(const PageList& list) {
    std::string s;
    for (const Page* p = list.First(); p; p = p->next)
        if (p->manual())
            s += FormatPageNumber(PageNumber::FromKey(p->number)) + " ";
    return s;
}

constexpr uint8_t N = Page::kNeedsPrinting, M = Page::kManual;

TEST(PageListTest, ReusesNodesOfThePreviousLayout) {
    PageList list;
    Fill(list, {{1, 0}, {2, 0}, {3, 0}});
    Fill(list, {{1, 0}, {2, 0}});
    Fill(list, {{1, 0}, {2, 0}, {3, 0}});
    // Fills of three, two and three pages need three nodes in all, as the third fill takes up the
    // node the second left spare.
    EXPECT_EQ(list.NodesAllocated(), 3u);
    EXPECT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.Last()->previous->previous, list.First());
}

TEST(ZPageIteratorTest, YieldsPagesOfEachKindWithCounts) {
    PageList list;
    Fill(list, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, {N, M, N | M, 0});
    // `selection` matters only to kPagesToPrint in these rows: the same list gives pages 1 and 3
    // for changed pages, 2 and 3 for manual ones. An unknown kind yields no pages.
    struct Case {
        int kind, selection;
        std::size_t count;
        std::vector<int> majors;
    } cases[] = {
        {kNoPages, kChangedPages, 0, {}},
        {kAllPages, kChangedPages, 4, {1, 2, 3, 4}},
        {kPagesToPrint, kChangedPages, 2, {1, 3}},
        {kPagesToPrint, kManualPages, 2, {2, 3}},
        {kManualPagesOnly, kChangedPages, 2, {2, 3}},
        {kPagesNeedingPrinting, kManualPages, 2, {1, 3}},
        {99, kChangedPages, 0, {}},
    };
    for (const Case& c : cases) {
        ZPageIterator it(list, c.kind, c.selection);
        EXPECT_EQ(it.Count(), c.count) << c.kind;
        std::vector<int> got;
        // The walk starts with null and then passes in the page last returned, until null comes
        // back.
        for (const Page* p = it.NextPage(nullptr); p; p = it.NextPage(p))
            got.push_back(PageNumber::FromKey(p->number).major);
        EXPECT_EQ(got, c.majors) << c.kind;
    }
}

TEST(PageSelectionTest, FormatsRunsByPageOrder) {
    PageList list;
    Fill(list, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0}, {7, 1}}, {N, N, N, 0, N, 0, N});
    // Page 4 lacks the flag and so ends the run 1-3. The figure in brackets counts pages, not
    // runs.
    EXPECT_EQ(FormatSelection(list, kPagesNeedingPrinting, kChangedPages), "1-3 5 7.1 (5)");
    EXPECT_EQ(FormatSelection(list, kManualPagesOnly, kChangedPages), "(0)");
    // Runs join neighbours in the list, so 12.1 is covered by 12-13 and still counted.
    Fill(list, {{12, 0}, {12, 1}, {13, 0}}, {N, N, N});
    EXPECT_EQ(FormatSelection(list, kPagesNeedingPrinting, kChangedPages), "12-13 (3)");
}

TEST(PageSelectionTest, AppliesValidTextsAndPlacesErrorsExactly) {
    PageList list;
    const std::vector<PageNumber> numbers = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {5, 0}};
    struct Case {
        const char* text;
        // Offset of the part at fault, counted from 0. A range must start at a page in the list
        // but may end past the last one: "2-99" is accepted, while "4-9" fails at 0 because there
        // is no page 4.
        std::optional<std::size_t> error;
        const char* selected;
    } cases[] = {
        {"3", {}, "3 "},
        {"3-3.1", {}, "3 3.1 "},
        {"2-99", {}, "2 3 3.1 5 "},
        {"  1   5 ", {}, "1 5 "},
        {"1 (7)", {}, "1 "},
        {"1 - 2", {}, "1 2 "},
        {"", {}, ""},
        {"(0)", {}, ""},
        {"0-0 5", {}, "0 5 "},
        {"3.1-3", 4, nullptr},
        {"4-9", 0, nullptr},
        {"1 4", 2, nullptr},
        {"1-", 2, nullptr},
        {"1-x", 2, nullptr},
        {"1 -2-3", 4, nullptr},
        {"2-4001", 2, nullptr},
        {"x", 0, nullptr},
        {"3.", 0, nullptr},
    };
    for (const Case& c : cases) {
        // Page 0 starts out manual, which shows both outcomes: an accepted text replaces the old
        // selection, a refused one leaves "0 " standing.
        Fill(list, numbers, {M, 0, 0, 0, 0, 0});
        EXPECT_EQ(ApplySelection(list, c.text), c.error) << c.text;
        EXPECT_EQ(Manual(list), c.selected ? c.selected : "0 ") << c.text;
    }
}

TEST(PageSelectionTest, AcceptsEveryTextItFormats) {
    PageList list;
    const std::vector<PageNumber> numbers = {{0, 0},  {1, 0},  {1, 1},  {2, 0},
                                             {10, 0}, {11, 0}, {11, 1}, {20, 0}};
    // Each bit of `mask` flags one page, so all 256 subsets of the eight pages are tried, the
    // empty one included.
    for (unsigned mask = 0; mask < (1u << numbers.size()); ++mask) {
        std::vector<uint8_t> flags;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            flags.push_back(mask & (1u << i) ? N : 0);
        // No page starts out manual, so any manual flag found afterwards was set by
        // ApplySelection.
        Fill(list, numbers, flags);
        const std::string text = FormatSelection(list, kPagesNeedingPrinting, kChangedPages);
        ASSERT_EQ(ApplySelection(list, text), std::nullopt) << text;
        for (const Page* p = list.First(); p; p = p->next)
            ASSERT_EQ(p->manual(), p->needsPrinting()) << text;
    }
}

} // namespace
} // namespace marlinde
