#pragma once

#include "engine/LineRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace marlinde {

// Where each record block of a file starts, for indexing the records. Most
// files have one or two blocks: those are held inline, more on the heap.
class RecordBlockTable {
public:
    RecordBlockTable() : inline_{} {}
    ~RecordBlockTable() { clear(); }
    RecordBlockTable(const RecordBlockTable&) = delete;
    RecordBlockTable& operator=(const RecordBlockTable&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    LineRecord* operator[](std::size_t i) const { return data()[i]; }
    LineRecord*& back() { return data()[size_ - 1]; }

    // False when memory has run out (the table is left as it was).
    bool push_back(LineRecord* block) {
        if (size_ == capacity_) {
            const std::uint32_t capacity = capacity_ * 2;
            auto** grown = new (std::nothrow) LineRecord*[capacity];
            if (grown == nullptr)
                return false;
            std::memcpy(grown, data(), size_ * sizeof(LineRecord*));
            if (capacity_ > kInline)
                delete[] heap_;
            heap_ = grown;
            capacity_ = capacity;
        }
        data()[size_++] = block;
        return true;
    }
    void clear() {
        if (capacity_ > kInline)
            delete[] heap_;
        inline_[0] = inline_[1] = nullptr;
        size_ = 0;
        capacity_ = kInline;
    }

private:
    static constexpr std::uint32_t kInline = 2;
    LineRecord* const* data() const { return capacity_ > kInline ? heap_ : inline_; }
    LineRecord** data() { return capacity_ > kInline ? heap_ : inline_; }

    union {
        LineRecord* inline_[kInline];
        LineRecord** heap_;
    };
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
};

} // namespace marlinde
