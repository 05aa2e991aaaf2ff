/*
 * Closes a page's signature: bytes 01 02 03 04 give 0x04030201, put together before the reset
 * wipes them.
 */
#include "engine/PageSignature.h"

namespace marlinde {

PageSignature FinalSignature(SignatureAccumulator& accumulator) {
    const auto& a = accumulator.bytes;
    const PageSignature signature =
        static_cast<PageSignature>(a[0]) | static_cast<PageSignature>(a[1]) << 8 |
        static_cast<PageSignature>(a[2]) << 16 | static_cast<PageSignature>(a[3]) << 24;
    accumulator = {};
    return signature;
}

} // namespace marlinde
