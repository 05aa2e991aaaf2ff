#pragma once

#include "print/PrintDevice.h"

#include <memory>

namespace marlinde {

// Where printing goes: the printer chosen for the run, the system's default
// printer, or a stand-in. The platform provides one, tests another.
class PrinterSource {
public:
    virtual ~PrinterSource() = default;

    // A device for the current printer: 0, NoDefaultPrinter or NoPrinterDevice
    // (no device can be made).
    virtual int PrinterDeviceContext(std::unique_ptr<PrintDevice>& device) = 0;
};

} // namespace marlinde
