/*
 * Turns a numeric format kind into a newly allocated scanner, which the caller owns through the
 * returned pointer.
 */
#include "engine/AsmScanner.h"
#include "engine/BasicScanner.h"
#include "engine/CScanner.h"
#include "engine/DumpScanner.h"
#include "engine/FortranScanner.h"
#include "engine/ListingScanner.h"
#include "engine/PascalScanner.h"
#include "engine/PrecisScanner.h"
#include "engine/Scanner.h"
#include "engine/TextScanner.h"

namespace marlinde {

std::unique_ptr<Scanner> MakeScanner(int formatKind, ZSourceFile& owner, ScanState& state) {
    switch (formatKind) {
    case 1:
        return std::make_unique<BasicScanner>(owner, state);
    case 2:
        return std::make_unique<CScanner>(owner, state);
    // Kinds 3 and 10 share one class; the kind itself is not passed on, so the scanner gets only
    // owner and state to tell them apart.
    case 3:
    case 10:
        return std::make_unique<DumpScanner>(owner, state);
    case 4:
        return std::make_unique<FortranScanner>(owner, state);
    case 5:
        return std::make_unique<PascalScanner>(owner, state);
    case 6:
        return std::make_unique<TextScanner>(owner, state);
    case 7:
    case 9:
        return std::make_unique<ListingScanner>(owner, state);
    case 11:
        return std::make_unique<PrecisScanner>(owner, state);
    // Any other value, such as -1 or 16, also ends here, so the result is never null.
    default: // 0, and the kinds that never occur (8, 12-15)
        return std::make_unique<AsmScanner>(owner, state);
    }
}

} // namespace marlinde
