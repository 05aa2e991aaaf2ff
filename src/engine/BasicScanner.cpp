#include "engine/BasicScanner.h"

#include "engine/ScanKeyword.h"

namespace marlinde {

BasicScanner::BasicScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    // The reader knows only "'" markers, so the writer must use it whatever
    // comment code the profile gave the extension.
    commentCode_.assign(1, '\'');
    codeStops_ = ByteSet(); // quotes and the R of REM
    for (unsigned char c : {'"', '\'', 'R', 'r'}) {
        codeStops_.Add(c);
    }
}

void BasicScanner::scanLine(char* text) {
    ScanState& s = state_;
    BeginLine(text);
    bool heading = false;
    char* p = text;
    Flow flow;
    for (;;) {
        // Until the first visible byte a heading may begin anywhere; in a
        // comment nothing matters but the line end.
        if (s.commentState != 0) {
            CopyRun(p, commentStops_);
        } else if (NonBlank()) {
            CopyRun(p, s.quoteState ? quoteStops_ : codeStops_);
        }
        auto c = static_cast<unsigned char>(*p);
        int opener = 0; // bytes of a comment opener at p
        if (s.commentState == 0) {
            if (c == '"') {
                s.quoteState = !s.quoteState;
            } else if (!s.quoteState && c == '\'') {
                opener = 1;
            } else if (!s.quoteState && (c | 0x20) == 'r' &&
                       (p == text || p[-1] == ':' || static_cast<unsigned char>(p[-1]) <= 32) &&
                       ScanKeyword::At(p, "REM")) {
                opener = 3;
            } else if (!heading && !NonBlank() &&
                       (ScanKeyword::At(p, "FUNCTION") || ScanKeyword::At(p, "SUB"))) {
                heading = true;
            }
        }
        if (opener != 0) {
            if (!Room(p, opener, opener) && p != text) {
                flow = EndBefore(p);
                break;
            }
            int opened = p == text ? 2 : 1;
            s.commentState = opened;
            if (s.length == 0) {
                s.commentStateAtStart = opened;
            } else if (commentStyle_ != 0) {
                PutSeparator();
            }
        }
        flow = PlainByte(p);
        if (flow != Flow::Next) {
            break;
        }
    }
    if (flow == Flow::Split) {
        return;
    }
    CloseLine(p);
    LineKind kind = NonBlank() ? LineKind::Code : LineKind::Blank;
    if (kind == LineKind::Code && heading) {
        kind = LineKind::Highlight;
    }
    if (s.line[0] == '\'' && parseMarker(1)) {
        kind = LineKind::Marker;
    } else if (kind == LineKind::Code) {
        if (s.commentStateAtStart == 2) {
            kind = LineKind::BlockComment;
        } else if (s.commentStateAtStart == 1) {
            kind = LineKind::LineComment;
        }
    }
    s.kind = kind;
    if (StoreLine(false)) {
        s.commentState = 0;
        s.quoteState = false;
    }
}

} // namespace marlinde
