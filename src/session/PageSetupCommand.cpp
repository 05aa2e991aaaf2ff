/*
 * Asks for the printer's device first, then lets the dialog callback edit a local choice, which
 * reaches the application only when the callback returns true.
 */
#include "session/PageSetupCommand.h"

#include "app/UserPrompts.h"
#include "print/PrinterSource.h"
#include "session/ZApp.h"

namespace marlinde {

int PageSetupCommand(ZApp& app, PrinterSource& printer, const HouseStyleDialog& dialog) {
    std::unique_ptr<PrintDevice> device;
    if (const int error = printer.PrinterDeviceContext(device); error != 0 || !device) {
        const int id = error != 0 ? error : Id(MessageId::NoPrinterDevice);
        app.prompts().Notify(MessageOf(id));
        return id;
    }
    HouseStyleChoice choice = HouseStyleChoiceFrom(app.houseStyle(), app.printingFonts());
    if (dialog && dialog(choice, *device))
        app.ConfirmHouseStyle(choice);
    // Cancelling the dialog, or having none, is no error.
    return 0;
}

} // namespace marlinde
