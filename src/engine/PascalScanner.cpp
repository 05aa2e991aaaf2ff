#include "engine/PascalScanner.h"

#include "app/ExtensionAttributes.h"

#include <algorithm>

namespace marlinde {

PascalScanner::PascalScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    commentCode_.assign(1, '(');
    commentsEndWithLine_ = false;
}

std::string PascalScanner::markerLeader() const {
    return "(**";
}
std::string PascalScanner::markerTrailer() const {
    return "*)";
}

int PascalScanner::trailerLength(const char* line, int last) const {
    return last >= 1 && line[last] == ')' && line[last - 1] == '*' ? 2 : 0;
}

} // namespace marlinde
