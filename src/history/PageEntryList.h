#pragma once

#include "engine/ZPageEntryIterator.h"

#include <utility>
#include <vector>

namespace marlinde {

// Page entries held in a vector; the simplest sequence, for callers that have
// their pages at hand.
class PageEntryList : public ZPageEntryIterator {
public:
    PageEntryList() = default;
    explicit PageEntryList(std::vector<PageEntry> entries) : entries_(std::move(entries)) {}

    const PageEntry* Next(const PageEntry* previous) override {
        index_ = previous ? index_ + 1 : 0;
        return index_ < entries_.size() ? &entries_[index_] : nullptr;
    }
    std::size_t Count() const override { return entries_.size(); }

private:
    std::vector<PageEntry> entries_;
    std::size_t index_ = 0;
};

} // namespace marlinde
