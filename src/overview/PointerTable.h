#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace marlinde {

// A hash set of pointers in one array of slots (linear probing, at most half
// full), for indexes over many small entries: a node-based map takes one
// allocation and several words per element, this takes 16 to 32 bytes.
// `HashOf` gives an element's hash from its pointer (it may look at the
// element only when that stays valid while held); the hash must not change
// while the element is held. Lookups are by a hash and a test that recognises
// the element, so a key need not be stored.
template <typename T, typename HashOf>
class PointerTable {
public:
    PointerTable() = default;
    PointerTable(PointerTable&& other) noexcept
        : slots_(std::move(other.slots_)), mask_(std::exchange(other.mask_, 0)),
          size_(std::exchange(other.size_, 0)) {}
    PointerTable& operator=(PointerTable&& other) noexcept {
        slots_ = std::move(other.slots_);
        mask_ = std::exchange(other.mask_, 0);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return slots_ ? mask_ + 1 : 0; }

    // The element of hash `hash` for which `matches` holds, or nullptr.
    template <typename Matches>
    T* Find(std::size_t hash, Matches&& matches) const {
        if (!slots_)
            return nullptr;
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            T* held = slots_[i];
            if (held == nullptr)
                return nullptr;
            if (matches(held))
                return held;
        }
    }
    // Whether `element` is held, by its pointer alone.
    bool Contains(const T* element) const {
        return element != nullptr &&
               Find(HashOf{}(element), [element](const T* held) { return held == element; });
    }
    // Adds `element`, which must not be held yet.
    void Insert(T* element) {
        if ((size_ + 1) * 2 > Capacity())
            Grow();
        Place(element);
        ++size_;
    }
    // Removes `element` when it is held; false when it is not.
    bool Erase(const T* element) {
        if (!slots_ || element == nullptr)
            return false;
        std::size_t i = Home(element);
        while (slots_[i] != element) {
            if (slots_[i] == nullptr)
                return false;
            i = (i + 1) & mask_;
        }
        // Later members of the run move back into the gap where their own
        // probe allows it, so a lookup never stops early at an empty slot.
        for (std::size_t j = (i + 1) & mask_; slots_[j] != nullptr; j = (j + 1) & mask_) {
            const std::size_t home = Home(slots_[j]);
            // Movable unless its home lies cyclically in (i, j].
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (!stays) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = nullptr;
        --size_;
        return true;
    }
    void Clear() {
        slots_.reset();
        mask_ = 0;
        size_ = 0;
    }

private:
    std::size_t Home(const T* element) const { return mask_ & HashOf{}(element); }
    void Place(T* element) {
        std::size_t i = Home(element);
        while (slots_[i] != nullptr)
            i = (i + 1) & mask_;
        slots_[i] = element;
    }
    void Grow() {
        const std::size_t oldCapacity = Capacity();
        const std::size_t capacity = oldCapacity == 0 ? 8 : oldCapacity * 2;
        std::unique_ptr<T*[]> old = std::exchange(slots_, std::make_unique<T*[]>(capacity));
        mask_ = capacity - 1;
        for (std::size_t i = 0; i < oldCapacity; ++i)
            if (old[i] != nullptr)
                Place(old[i]);
    }

    std::unique_ptr<T*[]> slots_; // nullptr: empty slot
    std::size_t mask_ = 0;        // capacity - 1
    std::size_t size_ = 0;
};

// Spreads the bits of a pointer or a running hash over the whole word.
inline std::size_t MixHash(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}

} // namespace marlinde
