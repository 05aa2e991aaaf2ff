#include "engine/PascalScanner.h"

#include "engine/ScanKeyword.h"

#include <string_view>

namespace marlinde {

PascalScanner::PascalScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    commentCode_.assign(1, '{'); // only the title length rule uses it
    commentsEndWithLine_ = false;
    codeStops_ = ByteSet(); // quotes, openers and closers
    for (unsigned char c : {'\'', '(', '{', '*', '}'}) {
        codeStops_.Add(c);
    }
    quoteStops_ = ByteSet();
    quoteStops_.Add('\'');
    closerStops_.Add('*');
    closerStops_.Add('}');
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

// A marker ends in "*)", which closes whatever comment is open, so a marker
// written inside a comment would turn the rest of that comment into code.
bool PascalScanner::usesBlockMarkers() const {
    return true;
}

int PascalScanner::validateTitle(const char* text, int length, int& errorPosition) const {
    int result = Scanner::validateTitle(text, length, errorPosition);
    if (result != 0) {
        return result;
    }
    std::string_view title(text, static_cast<std::size_t>(length));
    return FindForbidden(title, {"(*", "*)", "}", "{"}, errorPosition) ? 1147 : 0;
}

void PascalScanner::scanLine(char* text) {
    ScanState& s = state_;
    BeginLine(text);
    bool heading = false;
    char* p = text;
    Flow flow;
    for (;;) {
        // Until the first visible byte a heading may begin anywhere.
        if (NonBlank() || s.commentState != 0) {
            CopyRun(p, s.commentState != 0 ? closerStops_
                       : s.quoteState      ? quoteStops_
                                           : codeStops_);
        }
        auto c = static_cast<unsigned char>(*p);
        bool open = s.commentState == 0 && !s.quoteState;
        if (c == '\'' && s.commentState == 0) {
            s.quoteState = !s.quoteState;
        } else if (open && (c == '{' || (c == '(' && p[1] == '*'))) {
            int width = c == '{' ? 1 : 2;
            if (width == 2 && !Room(p, 2, 2) && p != text) {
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
            if (width == 2) {
                PutChar('(');
                PutChar('*');
                p += 2;
                continue;
            }
            // "{" goes on as an ordinary byte, so the width rules hold for it.
        } else if (!s.quoteState && c == '*' && p[1] == ')') {
            if (!Room(p, 2, 2) && p != text) {
                flow = EndBefore(p);
                break;
            }
            PutChar('*');
            PutChar(')');
            PutSeparator();
            p += 2;
            s.commentState = 0;
            continue;
        } else if (!s.quoteState && c == '}') {
            if (!Room(p, 1, 1) && p != text) {
                flow = EndBefore(p);
                break;
            }
            PutChar('}');
            PutSeparator();
            ++p;
            s.commentState = 0;
            continue;
        } else if (!heading && s.commentState == 0 && !NonBlank() &&
                   (((c | 0x20) == 'f' && ScanKeyword::At(p, "FUNCTION")) ||
                    ((c | 0x20) == 'p' &&
                     (ScanKeyword::At(p, "PROGRAM") || ScanKeyword::At(p, "PROCEDURE"))))) {
            heading = true;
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
    if (s.line[0] == '(' && s.commentStateAtStart != 0 && parseMarker(1)) {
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
        s.quoteState = false;
        if (s.commentState != 0) {
            s.commentState = 2; // an open comment goes on in the next line
        }
    }
}

} // namespace marlinde
