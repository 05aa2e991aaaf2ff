/*
 * Filters bytes down to their printable runs, carrying the start of an unfinished run from one
 * call to the next.
 */
#include "engine/PrecisRuns.h"

namespace marlinde {

void PrecisRuns::feed(const unsigned char* data, std::size_t n, std::string& out) {
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = data[i];
        if (c < 32 || c > 127) {
            runLength_ = 0;
            continue;
        }
        if (runLength_ < MinRun - 1) {
            held_[runLength_++] = static_cast<char>(c);
            continue;
        }
        // The fifth byte proves the run, so the tab and the four held bytes go out first.
        if (runLength_ == MinRun - 1) {
            out.push_back('\t');
            out.append(held_, MinRun - 1);
            ++runLength_;
        }
        out.push_back(static_cast<char>(c));
    }
}

} // namespace marlinde
