/*
 * Passes a schedule command's calls on to the print engine and keeps the job between them, so
 * PrintFile needs a BeginPrintJob before it.
 */
#include "overview/EngineSchedulePrinter.h"

#include "app/MessageId.h"
#include "overview/ZSchedule.h"
#include "print/SourceFilePrintSource.h"

namespace marlinde {

namespace {
constexpr int kReasonUnknown = Id(MessageId::ReasonUnknown);
} // namespace

int EngineSchedulePrinter::BeginPrintJob(std::uint32_t files, std::uint32_t pages) {
    // Qualified, because the member's own name hides the free function.
    job_ = marlinde::BeginPrintJob(setup_, files, pages);
    return job_ ? 0 : kReasonUnknown;
}

int EngineSchedulePrinter::PrintFile(ZScheduledFile& file) {
    if (!job_)
        return kReasonUnknown;
    SourceFilePrintSource source(*file.source);
    return marlinde::PrintFile(job_, source);
}

} // namespace marlinde
