/*
 * Keeps one terminal line per file, redrawn on each Show with a bar of twenty cells, and ends it
 * with a newline when the file line changes or on Close.
 */
#include "cli/BatchProgress.h"

#include <string>

namespace marlinde {

void BatchProgress::Show(std::string_view fileLine, std::string_view pageLine) {
    if (!show_ || fileLine.empty())
        return;
    ++shown_;
    // With 8 pages in total, the third Show fills 3 * 20 / 8 = 7 cells. Capping at the total keeps
    // kBar - filled from wrapping below zero.
    constexpr unsigned kBar = 20;
    const unsigned done = total_ ? (shown_ > total_ ? total_ : shown_) : 0;
    const unsigned filled = total_ ? done * kBar / total_ : 0;
    // One line per file: a new file ends the previous file's line.
    if (lineOpen_ && fileLine != lastFile_)
        std::fputc('\n', out_);
    lastFile_ = std::string(fileLine);
    std::string bar(filled, '#');
    bar.append(kBar - filled, '.');
    std::fprintf(out_, "\r\033[K[%s] %.*s  %.*s", bar.c_str(), static_cast<int>(fileLine.size()),
                 fileLine.data(), static_cast<int>(pageLine.size()), pageLine.data());
    std::fflush(out_);
    lineOpen_ = true;
}

void BatchProgress::Close() {
    if (lineOpen_) {
        std::fputc('\n', out_);
        std::fflush(out_);
        lineOpen_ = false;
    }
}

} // namespace marlinde
