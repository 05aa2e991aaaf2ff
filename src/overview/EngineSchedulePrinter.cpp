/*
 * Passes the schedule commands' print calls to the print engine, holding the job between them.
 */
#include "overview/EngineSchedulePrinter.h"

#include "app/MessageId.h"
#include "overview/ZSchedule.h"
#include "print/SourceFilePrintSource.h"

namespace marlinde {

PrintOutcome EngineSchedulePrinter::BeginPrintJob(std::uint32_t files, std::uint32_t pages) {
    job_ = marlinde::BeginPrintJob(setup_, files, pages);
    return job_ ? PrintOutcome() : MessageId::ReasonUnknown;
}

PrintOutcome EngineSchedulePrinter::PrintFile(ZScheduledFile& file) {
    // Cleared before the job check, so a failure there does not leave the previous file's result
    // standing.
    textMissing_ = false;
    if (!job_)
        return MessageId::ReasonUnknown;
    SourceFilePrintSource source(*file.source);
    return marlinde::PrintFile(job_, source, &textMissing_);
}

} // namespace marlinde
