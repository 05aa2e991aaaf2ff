#pragma once

#include "print/StoredFont.h"

namespace marlinde {

// The five printing fonts, always handled together in this order.
struct PrintingFonts {
    StoredFont header;
    StoredFont text;
    StoredFont bold;
    StoredFont comment;
    StoredFont footer;

    bool operator==(const PrintingFonts&) const = default;
};

} // namespace marlinde
