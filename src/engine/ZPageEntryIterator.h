#pragma once

#include <cstddef>
#include <cstdint>

namespace marlinde {

// One page as the print history knows it: its packed page number and the
// signature of its content.
struct PageEntry {
    int32_t page = 0; // PageNumber key: major << 16 | minor, compared signed
    uint32_t signature = 0;

    friend bool operator==(const PageEntry&, const PageEntry&) = default;
};

// A sequence of page entries in ascending page order, over a telltale record
// or over a paginated file's pages.
class ZPageEntryIterator {
public:
    virtual ~ZPageEntryIterator() = default;

    // The first entry when `previous` is none, else the one after `previous`
    // (which this iterator gave last); none after the last. The entry returned
    // stays valid until the next call.
    virtual const PageEntry* Next(const PageEntry* previous) = 0;
    virtual std::size_t Count() const = 0;
};

} // namespace marlinde
