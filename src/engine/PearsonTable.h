#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace marlinde {

// The fixed byte permutation that line hashes and page signatures are built on.
// Signatures are stored in telltale files and compared in later runs, so the
// table must never change: it is computed at compile time by our own generator
// (splitmix64 from a fixed seed) and a Fisher-Yates shuffle of the identity,
// never by the standard library's shuffles or distributions, which differ
// between implementations.
class PearsonTable {
public:
    static constexpr std::uint64_t kSeed = 0x4D61726C696E6465ull; // "Marlinde"

    // The one table (inline: every line hash and page signature looks it up).
    static const PearsonTable& Get();

    std::uint8_t operator[](std::uint8_t i) const { return table_[i]; }
    const std::array<std::uint8_t, 256>& Bytes() const { return table_; }

    // Builds the permutation from `seed`; public so that tests can see that
    // the stored table is exactly this.
    static constexpr std::array<std::uint8_t, 256> Build(std::uint64_t seed) {
        std::array<std::uint8_t, 256> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = static_cast<std::uint8_t>(i);
        std::uint64_t state = seed;
        for (std::size_t i = t.size() - 1; i > 0; --i) {
            // The modulo bias is irrelevant here; what matters is that every
            // step is plain unsigned arithmetic, the same everywhere.
            const std::size_t j = static_cast<std::size_t>(SplitMix64(state) % (i + 1));
            const std::uint8_t swap = t[i];
            t[i] = t[j];
            t[j] = swap;
        }
        return t;
    }

private:
    constexpr PearsonTable() : table_(Build(kSeed)) {}

    static constexpr std::uint64_t SplitMix64(std::uint64_t& state) {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::array<std::uint8_t, 256> table_;

    static const PearsonTable kTable;
};

inline constexpr PearsonTable PearsonTable::kTable{};

inline const PearsonTable& PearsonTable::Get() {
    return kTable;
}

} // namespace marlinde
