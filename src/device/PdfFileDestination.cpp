#include "device/PdfFileDestination.h"

#include <algorithm>

namespace marlinde {

PrepareOutcome PdfFileDestination::Prepare() {
    if (path_.empty() && askOutputFile)
        path_ = askOutputFile();
    if (path_.empty())
        return PrepareResult::Declined;
    return PrepareOutcome::OfStatus(file_.Open(path_));
}

int PdfFileDestination::Deliver(const std::string& pdf, const std::string&) {
    if (!file_.IsOpen())
        if (const int failed = file_.Open(path_); failed != 0)
            return failed;
    // In pieces of a size the page cache takes at once; a write that fails
    // stops the rest.
    constexpr std::size_t kPiece = 16384;
    for (std::size_t at = 0; at < pdf.size(); at += kPiece)
        if (!file_.Write(pdf.data() + at, std::min(kPiece, pdf.size() - at)))
            break;
    return file_.Commit();
}

} // namespace marlinde
