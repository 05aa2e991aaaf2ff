#pragma once

#include "device/PrepareOutcome.h"

#include <string>

namespace marlinde {

// Where a finished PDF goes: a file, or a printer's queue. It gets the whole
// document, already checked complete, and accepts it or not.
class PdfDestination {
public:
    virtual ~PdfDestination() = default;

    // Before anything is drawn: ready, declined by the user, or why the
    // document cannot be delivered.
    virtual PrepareOutcome Prepare() { return PrepareResult::Ready; }
    // The document will not come (the print was aborted).
    virtual void Abandon() {}
    // What messages name: the file or the printer.
    virtual std::string Name() const { return {}; }
    // 0 when the document was stored or accepted whole, else a message id;
    // after a failure nothing of it is left behind.
    virtual int Deliver(const std::string& pdf, const std::string& jobName) = 0;
    // Why the last delivery failed, in the destination's own words (a print
    // system's reason); empty when a message id says it all.
    virtual std::string FailureDetail() const { return {}; }
};

} // namespace marlinde
