#pragma once

#include <cstddef>
#include <string>

namespace marlinde {

// Picks the printable runs of at least five bytes out of a binary, chunk by
// chunk: each run is written as a tab followed by the run, so that the precis
// text wraps at run boundaries. A run may straddle two chunks.
class PrecisRuns {
public:
    static constexpr int MinRun = 5;

    void feed(const unsigned char* data, std::size_t n, std::string& out);

private:
    char held_[MinRun - 1] = {};
    int runLength_ = 0;
};

} // namespace marlinde
