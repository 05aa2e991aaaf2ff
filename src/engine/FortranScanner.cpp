#include "engine/FortranScanner.h"

#include "app/ExtensionAttributes.h"
#include "engine/ScanKeyword.h"

namespace marlinde {

namespace {
// ScanState::scannerState while a string is open: its delimiter, or 0 when
// the line began inside the string (a split line), where either ends it.
constexpr int kEitherQuote = 0;
} // namespace

FortranScanner::FortranScanner(ZSourceFile& owner, ScanState& state) : Scanner(owner, state) {
    commentCode_.assign(1, '!'); // only the title length rule uses it
    codeStops_ = ByteSet();      // past the first words only "!" and quotes matter
    codeStops_.Add('!');
    codeStops_.Add('\'');
    codeStops_.Add('"');
    quoteStops_ = ByteSet();
    quoteStops_.Add('\'');
    quoteStops_.Add('"');
    // A free-form source by its extension: every line is in the free form.
    if ((languageOptions_ & ExtensionAttributes::kFreeForm) != 0) {
        freeFormOffset_ = -1;
    }
}

bool FortranScanner::FreeFormAt(std::int32_t offset) const {
    return freeFormOffset_ != kNoFreeForm && offset > freeFormOffset_;
}

std::string FortranScanner::markerLeader() const {
    bool freeForm =
        FormattingOffset() >= 0 ? FreeFormAt(FormattingOffset()) : freeFormOffset_ != kNoFreeForm;
    return freeForm ? "!**" : "C**";
}

void FortranScanner::scanLine(char* text) {
    ScanState& s = state_;
    BeginLine(text);
    if (s.quoteState) {
        // The rest of a split line inside a string: its delimiter is not
        // known to a rescan of this line alone, so neither scan uses it.
        s.scannerState = kEitherQuote;
    }
    // While the file is scanned the directive has been seen before this line
    // or not at all; a rescan goes by the line's offset.
    const bool freeForm = scanning_ ? freeFormOffset_ != kNoFreeForm : FreeFormAt(s.lineOffset);
    const bool quoteComments = (languageOptions_ & ExtensionAttributes::kQuoteComments) != 0;
    bool heading = false;
    int words = 0;
    bool inWord = false;
    bool lastWordIsEnd = false;
    const char* wordStart = text;
    char* p = text;
    Flow flow;
    for (;;) {
        // Comments end with the line; beyond column 6 and the third word (no
        // heading can start there) only a "!" or a quote needs a look.
        if (s.commentState != 0) {
            CopyRun(p, commentStops_);
        } else if (words > 2 && s.columns >= 6) {
            CopyRun(p, s.quoteState ? quoteStops_ : codeStops_);
        }
        auto c = static_cast<unsigned char>(*p);
        if (s.commentState == 0) {
            bool column1 = s.length == 0;
            bool opener =
                !s.quoteState && ((c == '!' && (freeForm || s.columns != 5)) ||
                                  (column1 && c == '"' && freeForm && quoteComments) ||
                                  (column1 && !freeForm && (c == 'C' || c == 'c' || c == '*')));
            if (opener) {
                int opened = p == text ? 2 : 1;
                s.commentState = opened;
                if (column1) {
                    s.commentStateAtStart = opened;
                } else if (commentStyle_ != 0) {
                    PutSeparator();
                }
            } else if ((c == '\'' || c == '"') && (freeForm || s.columns != 5)) {
                // A character string; in the fixed form column 6 only marks
                // a continuation line.
                if (!s.quoteState) {
                    s.quoteState = true;
                    s.scannerState = c;
                } else if (s.scannerState == kEitherQuote || s.scannerState == c) {
                    s.quoteState = false;
                }
            } else if (!inWord && c > 32) {
                if (column1 && c == '$' && scanning_ && freeFormOffset_ == kNoFreeForm &&
                    ScanKeyword::At(p + 1, "FREEFORM")) {
                    freeFormOffset_ = s.lineOffset;
                }
                char f = static_cast<char>(c | 0x20);
                // "END FUNCTION" closes a function; it does not start one.
                if (!heading &&
                    ((f == 'f' && words <= 2 && !(words >= 1 && lastWordIsEnd) &&
                      ScanKeyword::At(p, "FUNCTION")) ||
                     (words == 0 && ((f == 'p' && ScanKeyword::At(p, "PROGRAM")) ||
                                     (f == 's' && ScanKeyword::At(p, "SUBROUTINE")))))) {
                    heading = true;
                }
            }
        }
        if (c > 32 && !inWord) {
            inWord = true;
            wordStart = p;
        } else if (c <= 32 && inWord) {
            inWord = false;
            ++words;
            lastWordIsEnd = p - wordStart == 3 && ScanKeyword::At(wordStart, "END");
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
    if (s.commentStateAtStart == 2 && parseMarker(1)) {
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
        s.commentState = 0;   // every Fortran comment ends with its line
        s.quoteState = false; // and every string (a continuation starts its own)
    }
}

} // namespace marlinde
