#include "engine/CScanner.h"

#include "app/ExtensionAttributes.h"
#include "app/MessageId.h"

#include <string_view>

namespace marlinde {

namespace {
// ScanState::scannerState: the open block comment was opened by "/*" (one
// opened by "//" in column 1 with extraBlockComments ends with its line).
constexpr int kOpenedBySlashStar = 1;

// Whether `word` (after a "#" at the start of a line) names a directive of
// the C preprocessor, which a ".S" file goes through first.
bool IsPreprocessorDirective(const char* word) {
    static constexpr std::string_view kDirectives[] = {
        "define", "undef", "include", "include_next", "if",       "ifdef",   "ifndef",
        "elif",   "else",  "endif",   "elifdef",      "elifndef", "error",   "warning",
        "pragma", "line",  "ident",   "sccs",         "assert",   "unassert"};
    std::size_t n = 0;
    while ((word[n] >= 'a' && word[n] <= 'z') || word[n] == '_') {
        ++n;
    }
    auto c = static_cast<unsigned char>(word[n]);
    // A capital or digit right after the letters makes it another word: "if0" is refused, while
    // "if(" still counts as "if".
    if (n == 0 || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return false;
    }
    const std::string_view name(word, n);
    for (std::string_view d : kDirectives) {
        if (name == d) {
            return true;
        }
    }
    return false;
}
} // namespace

CScanner::CScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    commentCode_.assign(1, '/');
    // A "/" or "*" alone (a division, a path in an #include, the stars of a
    // comment's margin) is plain text: only a whole opener or closer stops a run.
    codeStops_ = ByteSet();
    codeStops_.Add('"');
    codeStops_.AddPair('/', '/', '*');
    blockStops_.AddPair('*', '/', '/');
    commentsEndWithLine_ = false;
    // Every marker ends in "*/", which would close an open block comment.
    markersCloseBlockComments_ = true;
}

bool CScanner::CMarkers() const {
    return (languageOptions_ & ExtensionAttributes::kCMarkers) != 0;
}
bool CScanner::ExtraBlockComments() const {
    return (languageOptions_ & ExtensionAttributes::kExtraBlockComments) != 0;
}
bool CScanner::HashComments() const {
    return (languageOptions_ & ExtensionAttributes::kHashComments) != 0;
}
bool CScanner::usesBlockMarkers() const {
    return CMarkers();
}
std::string CScanner::markerLeader() const {
    return CMarkers() ? "/**" : "//*";
}

LineKind CScanner::displayKind(LineKind kind, const char*& text, const TitleContext& context) {
    return TitleWordHighlight(kind, text, context);
}

int CScanner::validateTitle(const char* text, int length, int& errorPosition) const {
    int result = Scanner::validateTitle(text, length, errorPosition);
    if (result != 0 || !CMarkers()) {
        return result;
    }
    std::string_view title(text, static_cast<std::size_t>(length));
    return FindForbidden(title, {"/*", "*/", "//"}, errorPosition) ? Id(MessageId::TitleInCComment)
                                                                   : 0;
}

void CScanner::scanLine(char* text) {
    ScanState& s = state_;
    if (!scanning_ && s.commentState == 2) {
        s.scannerState = kOpenedBySlashStar; // a rescan inside a block comment
    }
    BeginLine(text);
    lineEndJoinsNext_ = false;
    if (*text == '#' && s.commentState == 0 && !s.quoteState && HashComments() &&
        !IsPreprocessorDirective(text + 1)) {
        s.commentState = s.commentStateAtStart = 1; // to the end of the line
        s.scannerState = 0;
    }
    char* p = text;
    Flow flow;
    for (;;) {
        CopyRun(p, s.commentState == 2   ? blockStops_
                   : s.commentState != 0 ? commentStops_
                   : s.quoteState        ? quoteStops_
                                         : codeStops_);
        auto c = static_cast<unsigned char>(*p);
        if (c == '"') {
            if (s.commentState == 0) {
                // A quote counts only after an even number of backslashes: \" has one and stays
                // inside the string, \\" has two and ends it.
                int backslashes = 0;
                while (backslashes < s.length && s.line[s.length - 1 - backslashes] == '\\') {
                    ++backslashes;
                }
                if (backslashes % 2 == 0) {
                    s.quoteState = !s.quoteState;
                }
            }
        } else if (c == '/' && (p[1] == '/' || p[1] == '*') && s.commentState == 0 &&
                   !s.quoteState) {
            // The two bytes of an opener must stay together, so a line without room for both ends
            // before p. At the start of the text there is nothing to end before, and the scan goes
            // on so that it always advances.
            if (!Room(p, 2, 2) && p != text) {
                flow = EndBefore(p);
                break;
            }
            bool column1 = s.length == 0;
            // With extra block comments, "//" in column 1 gives state 2 but scannerState 0: the
            // line is classed as a block comment, yet the comment ends with it. After a leading
            // blank the same "//" gives state 1.
            int opened = p[1] == '*' || (column1 && ExtraBlockComments()) ? 2 : 1;
            s.commentState = opened;
            s.scannerState = p[1] == '*' ? kOpenedBySlashStar : 0;
            if (column1) {
                s.commentStateAtStart = opened;
            } else if (commentStyle_ != 0) {
                PutSeparator();
            }
            PutChar('/');
            PutChar(static_cast<unsigned char>(p[1]));
            p += 2;
            continue;
        } else if (c == '*' && p[1] == '/' && s.commentState == 2 && !s.quoteState) {
            if (!Room(p, 2, 2) && p != text) {
                flow = EndBefore(p);
                break;
            }
            PutChar('*');
            PutChar('/');
            PutSeparator();
            p += 2;
            s.commentState = 0;
            continue;
        }
        flow = TakePlain(p);
        if (flow != Flow::Next) {
            break;
        }
    }
    // Returning here skips the resets at the bottom, so an open string or line comment carries
    // over to the rest of a split line.
    if (flow == Flow::Split) {
        return;
    }
    CloseLine(p);
    // GCC and Clang also join across blanks after the backslash.
    const char* end = p;
    if (end > text && end[-1] == '\n') {
        --end;
    }
    while (end > text && (end[-1] == '\r' || end[-1] == ' ' || end[-1] == '\t')) {
        --end;
    }
    lineEndJoinsNext_ = end > text && end[-1] == '\\';
    LineKind kind = NonBlank() ? LineKind::Code : LineKind::Blank;
    if (s.line[0] == '/' && parseMarker(1)) {
        kind = LineKind::Marker;
        if (EntryCommentState() == 2) {
            s.commentState = 2; // a marker inside a block comment leaves it open
            s.scannerState = kOpenedBySlashStar;
        }
    } else if (kind == LineKind::Code) {
        // The state at the line's start decides, not the one at its end: "x = 1; // y" scanned
        // from code stays Code.
        if (s.commentStateAtStart == 2) {
            kind = LineKind::BlockComment;
        } else if (s.commentStateAtStart == 1) {
            kind = LineKind::LineComment;
        }
    }
    s.kind = kind;
    if (StoreLine(false)) {
        s.quoteState = false;
        if (!(s.commentState == 2 && s.scannerState == kOpenedBySlashStar)) {
            s.commentState = 0;
        }
    }
}

} // namespace marlinde
