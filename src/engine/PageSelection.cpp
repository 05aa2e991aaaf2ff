/*
 * Turns a set of pages into range text and reads such text back into the pages' manual flags. The
 * reader stops at an opening parenthesis, so the count that the writer appends is ignored.
 * Applying a text runs the same reading routine twice, first to check the text and then to set
 * flags.
 */
#include "engine/PageSelection.h"

#include "engine/PageList.h"
#include "engine/PageNumber.h"
#include "engine/ZPageIterator.h"

#include <cstdio>

namespace marlinde {

std::string FormatSelection(const PageList& pages, int kind, int printSelection) {
    ZPageIterator it(pages, kind, printSelection);
    std::string text;
    const Page* p = it.NextPage(nullptr);
    while (p) {
        const Page* runEnd = p;
        const Page* q = it.NextPage(p);
        // Extends the run while the next chosen page adjoins its end; q is left on the page that
        // opens the next run.
        while (q && ZPageIterator::Adjacent(q, runEnd)) {
            runEnd = q;
            q = it.NextPage(q);
        }
        text += FormatPageNumber(PageNumber::FromKey(p->number));
        if (runEnd != p) {
            text += '-';
            text += FormatPageNumber(PageNumber::FromKey(runEnd->number));
        }
        text += ' ';
        p = q;
    }
    char count[24];
    std::snprintf(count, sizeof count, "(%zu)", it.Count());
    return text + count;
}

namespace {

char At(std::string_view text, std::size_t i) {
    return i < text.size() ? text[i] : '\0';
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
    while (At(text, i) == ' ')
        ++i;
    return i;
}

Page* FindPage(const PageList& pages, int32_t key) {
    for (Page* p = pages.First(); p; p = p->next)
        if (p->number == key)
            return p;
    return nullptr;
}

// One reading of the text; selects pages only when `apply` is set.
std::optional<std::size_t> ReadSelection(const PageList& pages, std::string_view text, bool apply) {
    std::size_t i = 0;
    for (;;) {
        i = SkipBlanks(text, i);
        if (At(text, i) == '(' || At(text, i) == '\0')
            return std::nullopt;
        std::size_t start = i, end = i;
        const PageNumber first = ParsePageNumberAt(text, i, &start, &end);
        Page* page = first.valid ? FindPage(pages, first.Key()) : nullptr;
        // The first page of a range must exist, but its last need not: with pages 1, 2 and 5,
        // "2-4" selects page 2 alone.
        if (!page)
            return start;
        i = SkipBlanks(text, end);
        if (At(text, i) != '-') {
            if (apply)
                page->setFlag(Page::kManual, true);
            continue;
        }
        i = SkipBlanks(text, i + 1);
        const PageNumber last = ParsePageNumberAt(text, i, &start, &end);
        if (!last.valid || last < first)
            return start;
        // Relies on the list running in ascending key order, as the loop ends at the first page
        // past the last number.
        if (apply)
            for (Page* p = page; p && p->number <= last.Key(); p = p->next)
                p->setFlag(Page::kManual, true);
        i = end;
    }
}

} // namespace

std::optional<std::size_t> ApplySelection(PageList& pages, std::string_view text) {
    if (auto error = ReadSelection(pages, text, false))
        return error;
    // The old flags are cleared between the two passes because the second pass only sets flags.
    for (Page* p = pages.First(); p; p = p->next)
        p->setFlag(Page::kManual, false);
    ReadSelection(pages, text, true);
    return std::nullopt;
}

} // namespace marlinde
