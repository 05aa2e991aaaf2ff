/*
 * Writes an outcome as "message" plus its id, "printed" or "cancelled", testing for a message
 * first.
 */
#include "print/PrintOutcome.h"

#include <ostream>

namespace marlinde {

void PrintTo(PrintOutcome outcome, std::ostream* out) {
    if (outcome.IsMessage())
        *out << "message " << Id(outcome.Message());
    else
        *out << (outcome.Printed() ? "printed" : "cancelled");
}

} // namespace marlinde
