/*
 * Wraps the MARLINDE_VERSION macro, so callers need only the declaration.
 */
#include "app/Version.h"

namespace marlinde {

const char* Version() {
    return MARLINDE_VERSION;
}

} // namespace marlinde
