#pragma once

#include "device/PdfDestination.h"
#include "print/PdfOutputFile.h"

#include <functional>
#include <string>

namespace marlinde {

// A PDF file, written through PdfOutputFile: beside the target until it is
// complete and on disk, so a failure leaves no file and an earlier file of
// that name as it was.
class PdfFileDestination : public PdfDestination {
public:
    explicit PdfFileDestination(std::string path) : path_(std::move(path)) {}

    // For output without a file name yet: asked when the document starts; an
    // empty answer declines.
    std::function<std::string()> askOutputFile;

    PrepareOutcome Prepare() override;
    int Deliver(const std::string& pdf, const std::string& jobName) override;
    void Abandon() override { file_.Discard(); }
    std::string Name() const override { return path_; }

private:
    std::string path_;
    PdfOutputFile file_;
};

} // namespace marlinde
