/*
 * Hands out the permutation table, which is built at compile time.
 */
#include "engine/PearsonTable.h"

namespace marlinde {

const PearsonTable& PearsonTable::Get() {
    static constexpr PearsonTable table;
    return table;
}

} // namespace marlinde
