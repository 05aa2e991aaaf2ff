#pragma once

#include "print/HouseStyle.h"

#include <functional>

namespace marlinde {

class PrintDevice;
class PrinterSource;
class ZApp;

// "P&age Setup...": needs a printer (else its message is shown and returned);
// runs the House Style dialog over the application's house style, with the
// printer for the sample's capacities; on OK (true) the choice is stored.
using HouseStyleDialog = std::function<bool(HouseStyleChoice& choice, PrintDevice& printer)>;
int PageSetupCommand(ZApp& app, PrinterSource& printer, const HouseStyleDialog& dialog);

} // namespace marlinde
