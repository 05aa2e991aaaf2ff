#include "engine/DumpScanner.h"

#include "engine/DumpLine.h"
#include "engine/PaginationContext.h"
#include "engine/ZSourceFile.h"

#include <algorithm>
#include <cstring>

namespace marlinde {

DumpScanner::DumpScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {}

bool DumpScanner::acceptsBinary() const {
    return true;
}
bool DumpScanner::canUpdate() const {
    return false;
}
bool DumpScanner::isEditable() const {
    return false;
}
std::string DumpScanner::printName() const {
    return displayName_ + " dump";
}

void DumpScanner::beginScan() {
    blockLine_ = 0;
    bytesLeft_ = owner_.Context().sourceIO.InputSize();
}

void DumpScanner::SetText(const char* text, int length) {
    ScanState& s = state_;
    std::memcpy(s.line, text, static_cast<std::size_t>(length));
    s.length = length;
    s.columns = length;
    s.line[length] = s.line[length + 1] = '\0';
    s.expandedLength = length + 1;
}

void DumpScanner::scanLine(char* text) {
    ScanState& s = state_;
    BeginLine(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    char line[DumpLine::Width + 1];
    if (!scanning_) {
        // A rescan: the record's kind tells the heading from a blank line,
        // both of which take no bytes.
        int n = std::clamp(s.bytesConsumed, 0, DumpLine::BytesPerLine);
        if (s.kind == LineKind::Blank) {
            SetText("", 0);
        } else if (n == 0) {
            SetText(DumpLine::Heading(), DumpLine::Width);
        } else {
            SetText(line, DumpLine::Format(line, s.lineOffset, bytes, static_cast<std::size_t>(n)));
        }
        return;
    }
    if (blockLine_ == 0 && s.lineOffset > 0) {
        // Every block after the first begins a page, as a hard break would.
        owner_.AppendBreak(s.lineOffset, kHardBreak, {}, 0);
        SetText("", 0);
        s.bytesConsumed = 0;
        s.kind = LineKind::Marker;
        recordLine(false);
    }
    int n = 0;
    if (blockLine_ == 0) {
        SetText(DumpLine::Heading(), DumpLine::Width);
        s.kind = LineKind::Highlight;
    } else if (blockLine_ == 1 || blockLine_ == 18 || blockLine_ == 35) {
        SetText("", 0);
        s.kind = LineKind::Blank;
    } else {
        n = static_cast<int>(std::min<std::int64_t>(DumpLine::BytesPerLine, bytesLeft_));
        if (n <= 0) {
            return; // nothing left to show: the scan ends here
        }
        // The line's real text is hashed, so that changed bytes change the page.
        SetText(line, DumpLine::Format(line, s.lineOffset, bytes, static_cast<std::size_t>(n)));
        s.kind = LineKind::Code;
        bytesLeft_ -= n;
    }
    s.bytesConsumed = n;
    recordLine(false);
    blockLine_ = (blockLine_ + 1) % kBlockLines;
}

} // namespace marlinde
