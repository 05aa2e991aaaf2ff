#pragma once

#include "print/PrintProgress.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace marlinde {

// Progress of a batch print: on a terminal one line per file and page with a
// bar, rewritten in place; elsewhere nothing. Cancel() may be called from a
// signal handler (Ctrl+C), which the engine sees as the user's Cancel.
class BatchProgress : public PrintProgress {
public:
    BatchProgress(std::FILE* out, bool show, unsigned totalPages)
        : out_(out), show_(show), total_(totalPages) {}

    // A Ctrl+C made before the first page (at a question, during pagination)
    // stays pending: the run is one job, and the user asked it to stop.
    void Open() override {}
    void Show(std::string_view fileLine, std::string_view pageLine) override;
    void Close() override;
    bool Cancelled() const override { return cancelled_; }
    void Cancel() { cancelled_ = true; }

private:
    std::FILE* out_;
    bool show_;
    unsigned total_;
    unsigned shown_ = 0;
    bool lineOpen_ = false;
    std::string lastFile_;
    std::atomic<bool> cancelled_{false};
};

} // namespace marlinde
