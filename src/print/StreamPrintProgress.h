#pragma once

#include "print/PrintProgress.h"

#include <atomic>
#include <ostream>

namespace marlinde {

// Progress of a print run from the command line: each page's two lines go to
// a stream (standard error). Cancel() may be called from a signal handler.
class StreamPrintProgress : public PrintProgress {
public:
    explicit StreamPrintProgress(std::ostream& out) : out_(out) {}

    void Open() override { cancelled_ = false; }
    void Show(std::string_view fileLine, std::string_view pageLine) override {
        out_ << fileLine << "  " << pageLine << '\n';
        out_.flush();
    }
    void Close() override {}
    bool Cancelled() const override { return cancelled_; }
    void Cancel() { cancelled_ = true; }

private:
    std::ostream& out_;
    std::atomic<bool> cancelled_{false};
};

} // namespace marlinde
