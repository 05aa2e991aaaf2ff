#include "engine/PascalScanner.h"

#include "app/MessageId.h"
#include "engine/ScanKeyword.h"

#include <string_view>

namespace marlinde {

namespace {
// ScanState::scannerState while a block comment is open: which opener
// opened it, and so which closer alone ends it.
constexpr int kInBrace = 1; // "{", ended by "}"
constexpr int kInParen = 2; // "(*", ended by "*)"
} // namespace

PascalScanner::PascalScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    commentCode_.assign(1, '{'); // only the title length rule uses it
    commentsEndWithLine_ = false;
    codeStops_ = ByteSet(); // quotes and openers
    for (unsigned char c : {'\'', '(', '{', '/'}) {
        codeStops_.Add(c);
    }
    quoteStops_ = ByteSet();
    quoteStops_.Add('\'');
    braceStops_.Add('}');
    parenStops_.Add('*');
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

// Whether a marker may follow a line ending inside a comment depends on the
// comment: its "*)" would close a "(*" comment, but means nothing inside a
// "{" comment (markersCloseBlockComments_, set with each line).
bool PascalScanner::usesBlockMarkers() const {
    return false;
}

int PascalScanner::validateTitle(const char* text, int length, int& errorPosition) const {
    int result = Scanner::validateTitle(text, length, errorPosition);
    if (result != 0) {
        return result;
    }
    std::string_view title(text, static_cast<std::size_t>(length));
    return FindForbidden(title, {"(*", "*)", "}", "{"}, errorPosition)
               ? Id(MessageId::TitleInPascalComment)
               : 0;
}

void PascalScanner::scanLine(char* text) {
    ScanState& s = state_;
    if (!scanning_ && s.commentState == 2) {
        // A rescan inside a block comment: the record's quote flag (free
        // there, as no string is open) tells which comment it is.
        s.scannerState = s.quoteState ? kInBrace : kInParen;
        s.quoteState = false;
    }
    BeginLine(text);
    if (s.commentState == 2) {
        startFlag_ = s.scannerState == kInBrace;
    }
    bool heading = false;
    char* p = text;
    Flow flow;
    for (;;) {
        // Until the first visible byte a heading may begin anywhere.
        if (NonBlank() || s.commentState != 0) {
            CopyRun(p, s.commentState == 1 ? commentStops_
                       : s.commentState != 0
                           ? (s.scannerState == kInBrace ? braceStops_ : parenStops_)
                       : s.quoteState ? quoteStops_
                                      : codeStops_);
        }
        auto c = static_cast<unsigned char>(*p);
        if (s.commentState == 0) {
            if (c == '\'') {
                s.quoteState = !s.quoteState;
            } else if (!s.quoteState &&
                       (c == '{' || (c == '(' && p[1] == '*') || (c == '/' && p[1] == '/'))) {
                const int width = c == '{' ? 1 : 2;
                if (width == 2 && !Room(p, 2, 2) && p != text) {
                    flow = EndBefore(p);
                    break;
                }
                // "//" runs to the end of the line; the others are block
                // comments, ended by their own closer only.
                const int opened = c == '/' ? 1 : 2;
                s.commentState = opened;
                s.scannerState = c == '{' ? kInBrace : (c == '(' ? kInParen : 0);
                if (s.length == 0) {
                    s.commentStateAtStart = opened;
                    startFlag_ = c == '{';
                } else if (commentStyle_ != 0) {
                    PutSeparator();
                }
                if (width == 2) {
                    PutChar(c);
                    PutChar(static_cast<unsigned char>(p[1]));
                    p += 2;
                    continue;
                }
                // "{" goes on as an ordinary byte, so the width rules hold for it.
            } else if (!heading && !NonBlank() &&
                       (((c | 0x20) == 'f' && ScanKeyword::At(p, "FUNCTION")) ||
                        ((c | 0x20) == 'p' &&
                         (ScanKeyword::At(p, "PROGRAM") || ScanKeyword::At(p, "PROCEDURE"))))) {
                heading = true;
            }
        } else if (s.commentState == 2 && s.scannerState == kInParen && c == '*' && p[1] == ')') {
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
        } else if (s.commentState == 2 && s.scannerState != kInParen && c == '}') {
            if (!Room(p, 1, 1) && p != text) {
                flow = EndBefore(p);
                break;
            }
            PutChar('}');
            PutSeparator();
            ++p;
            s.commentState = 0;
            continue;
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
    if (s.line[0] == '(' && s.commentStateAtStart == 2 && parseMarker(1)) {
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
        if (s.commentState == 1) {
            s.commentState = 0; // a "//" comment ends with its line
        }
    }
    markersCloseBlockComments_ = s.commentState == 2 && s.scannerState == kInParen;
}

} // namespace marlinde
