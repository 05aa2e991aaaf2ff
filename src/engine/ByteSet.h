#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marlinde {

// Bytes a scanner's loop must look at one by one: always the control bytes and
// those above 127, plus up to a few of the language's own (quotes, comment
// openers) in the current state.
struct ByteSet {
    // One bit per byte value: every file's scanner keeps a few of these for
    // display rescans, so they stay small.
    std::array<std::uint64_t, 4> bits{};
    char list[4] = {0, 0, 0, 0}; // repeats its last entry; NUL when empty
    int count = 0;
    // A byte that stops a run only when one of the two bytes of `pairNext`
    // follows it: the first byte of a comment opener or closer that is common
    // on its own ("/" in code, "*" in a comment). NUL when there is none.
    char pairFirst = 0;
    char pairNext[2] = {0, 0};

    ByteSet() {
        bits[0] = 0xFFFFFFFFu;                 // 0-31
        bits[2] = bits[3] = ~std::uint64_t{0}; // 128-255
    }
    bool Has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1u; }
    void Add(unsigned char c) {
        if (Has(c)) {
            return;
        }
        bits[c >> 6] |= std::uint64_t{1} << (c & 63);
        if (count < 4) {
            for (int i = count; i < 4; ++i) {
                list[i] = static_cast<char>(c);
            }
        }
        ++count;
    }
    // `first` stops a run only when `next0` or `next1` follows it (one pair
    // per set; `first` must be printable ASCII and in no list of the set).
    void AddPair(unsigned char first, unsigned char next0, unsigned char next1) {
        bits[first >> 6] |= std::uint64_t{1} << (first & 63);
        pairFirst = static_cast<char>(first);
        pairNext[0] = static_cast<char>(next0);
        pairNext[1] = static_cast<char>(next1);
    }
    // Whether the byte at `p` stops a run.
    bool Stops(const char* p) const {
        auto c = static_cast<unsigned char>(*p);
        return Has(c) && (pairFirst == 0 || c != static_cast<unsigned char>(pairFirst) ||
                          p[1] == pairNext[0] || p[1] == pairNext[1]);
    }

    // How many of the first `room` bytes at `p` do not stop a run, copied to
    // `out` (which may take up to 16 bytes more); `visible` is set when one
    // of them is not a space. The input ends with a NUL (always a stop) and
    // can be read 17 bytes beyond it.
    int Run(const char* p, int room, char* out, bool& visible) const {
#if defined(__SSE2__)
        // Sixteen bytes a step, with only the compares the set needs: most
        // sets hold one or two bytes of their own, and which kernel runs is
        // the same for most runs of a file.
        if (count <= 4) {
            const int singles = count <= 2 ? count : 4;
            switch (singles + (pairFirst != 0 ? 8 : 0)) {
            case 0:
                return Run16<0, false>(p, room, out, visible);
            case 1:
                return Run16<1, false>(p, room, out, visible);
            case 2:
                return Run16<2, false>(p, room, out, visible);
            case 4:
                return Run16<4, false>(p, room, out, visible);
            case 8:
                return Run16<0, true>(p, room, out, visible);
            case 9:
                return Run16<1, true>(p, room, out, visible);
            case 10:
                return Run16<2, true>(p, room, out, visible);
            default:
                return Run16<4, true>(p, room, out, visible);
            }
        }
#endif
        int n = 0;
        bool seen = false;
        while (n < room && !Stops(p + n)) {
            auto c = static_cast<unsigned char>(p[n]);
            seen |= c != ' ';
            out[n++] = static_cast<char>(c);
        }
        visible |= seen;
        return n;
    }

private:
#if defined(__SSE2__)
    template <int kSingles, bool kPair>
    int Run16(const char* p, int room, char* out, bool& visible) const {
        const __m128i limit = _mm_set1_epi8(32);
        const __m128i space = _mm_set1_epi8(' ');
        const __m128i s0 = _mm_set1_epi8(list[0]);
        const __m128i s1 = _mm_set1_epi8(list[1]);
        const __m128i s2 = _mm_set1_epi8(list[2]);
        const __m128i s3 = _mm_set1_epi8(list[3]);
        const __m128i first = _mm_set1_epi8(pairFirst);
        const __m128i next0 = _mm_set1_epi8(pairNext[0]);
        const __m128i next1 = _mm_set1_epi8(pairNext[1]);
        int n = 0;
        bool seen = false;
        unsigned stops;
        unsigned spaces;
        for (;;) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n),
                             v); // the excess is overwritten later
            // Signed: below 32 catches both the control bytes and those above 127.
            __m128i stop = _mm_cmplt_epi8(v, limit);
            if constexpr (kSingles >= 1) {
                stop = _mm_or_si128(stop, _mm_cmpeq_epi8(v, s0));
            }
            if constexpr (kSingles >= 2) {
                stop = _mm_or_si128(stop, _mm_cmpeq_epi8(v, s1));
            }
            if constexpr (kSingles >= 4) {
                stop =
                    _mm_or_si128(stop, _mm_or_si128(_mm_cmpeq_epi8(v, s2), _mm_cmpeq_epi8(v, s3)));
            }
            if constexpr (kPair) {
                // The byte after each byte, to see whether a pair's first byte opens the pair.
                __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n + 1));
                __m128i followed = _mm_or_si128(_mm_cmpeq_epi8(w, next0), _mm_cmpeq_epi8(w, next1));
                stop = _mm_or_si128(stop, _mm_and_si128(_mm_cmpeq_epi8(v, first), followed));
            }
            stops = static_cast<unsigned>(_mm_movemask_epi8(stop));
            spaces = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, space)));
            if (stops != 0 || room - n <= 16) {
                break;
            }
            seen |= spaces != 0xFFFFu; // sixteen bytes taken whole
            n += 16;
        }
        // The last step takes up to its first stop, within the room.
        int take = __builtin_ctz(stops | 0x10000u);
        if (take > room - n) {
            take = room - n;
        }
        seen |= (~spaces & ((1u << take) - 1)) != 0;
        visible |= seen;
        return n + take;
    }
#endif
};

} // namespace marlinde
