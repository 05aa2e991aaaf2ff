#pragma once

#include "overview/ScheduleCommands.h"
#include "print/ZPrintJob.h"

#include <memory>

namespace marlinde {

// Print and update's printer over the print engine: one print job per
// command, on the printer and with the progress display of the setup.
class EngineSchedulePrinter : public SchedulePrinter {
public:
    explicit EngineSchedulePrinter(PrintSetup setup) : setup_(std::move(setup)) {}

    // The job exists even without a printer; its PrintFile then reports why.
    PrintOutcome BeginPrintJob(std::uint32_t files, std::uint32_t pages) override;
    PrintOutcome PrintFile(ZScheduledFile& file) override;
    bool TextMissing() const override { return textMissing_; }

private:
    PrintSetup setup_;
    std::unique_ptr<ZPrintJob> job_;
    bool textMissing_ = false;
};

} // namespace marlinde
