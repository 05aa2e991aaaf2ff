/*
 * Prints an outcome as its kind and number, such as "result 3".
 */
#include "engine/PaginationOutcome.h"

#include <ostream>

namespace marlinde {

void PrintTo(PaginationOutcome outcome, std::ostream* out) {
    *out << (outcome.IsMessage() ? "message " : "result ") << outcome.Code();
}

} // namespace marlinde
