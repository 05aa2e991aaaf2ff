/*
 * Turns raw source text into line records, one text line at a time, and supplies the rules that
 * language scanners share or override. scanLine walks a line and hands its bytes to PlainByte,
 * which stores them in the shared ScanState and reports whether to go on, end or split. A line
 * that is too long passes through SplitLongLine and SplitAt, which call scanLine again on the
 * first part and then on the rest, so scanLine must tolerate re-entry. recordLine turns the
 * finished state into a hashed record, while parseMarker and formatMarker read and write page
 * break markers. DrawKind later maps a stored kind to a drawing style.
 */
#include "engine/Scanner.h"

#include "app/MessageId.h"
#include "engine/LineHash.h"
#include "engine/ZSourceFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace marlinde {

namespace {

std::string UpperCase(std::string text) {
    for (char& c : text) {
        // std::toupper is undefined for negative values, so a char above 127 has to pass through
        // unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

// ASCII only: UTF-8 bytes of 0x80 and above separate words, so an accented letter cuts a word in
// two.
bool IsWordCharacter(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first `limit` words of `text`: maximal runs of letters and digits, upper case.
void SplitWords(const char* text, std::size_t length, std::size_t limit,
                std::vector<std::string>& words) {
    words.clear();
    std::size_t i = 0;
    while (i < length && words.size() < limit) {
        while (i < length && !IsWordCharacter(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        std::size_t start = i;
        while (i < length && IsWordCharacter(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        // Trailing separators leave start at the end of the text, and no empty word may be added
        // for them.
        if (i > start) {
            words.push_back(UpperCase(std::string(text + start, i - start)));
        }
    }
}

} // namespace

Scanner::Scanner(ZSourceFile& owner, ScanState& state) : owner_(owner), state_(state) {
    const ExtensionAttributes& a = owner.Attributes();
    lineWidth_ = a.lineWidth();
    linesPerPage_ = a.linesPerPage();
    wordWrap_ = a.wordWrap();
    // PlainByte computes a remainder by tab_, so a setting of 0 must become at least 1.
    tab_ = std::clamp(a.tabSetting(), 1, 16);
    commentStyle_ = a.commentStyle();
    highlightFunctions_ = a.highlightFunctions();
    languageOptions_ = a.languageOptions();
    displayName_ = a.displayName();
    commentCode_ = UpperCase(a.commentCode());
    boldCode_ = UpperCase(a.boldCode());
    // The length -1 fails the boldLength_ >= 1 test in scanLine, so with this code no line is
    // matched by its first characters.
    boldLength_ = boldCode_ == "TITL" ? -1 : static_cast<int>(boldCode_.size());
    codeStops_.Add('"');
    quoteStops_.Add('"');
    // commentCode_ is already upper case, but the stop sets work on raw source bytes. Both cases
    // of the first letter are needed, or a code written in lower case would be copied as ordinary
    // text.
    if (!commentCode_.empty()) {
        auto first = static_cast<unsigned char>(commentCode_[0]);
        codeStops_.Add(static_cast<unsigned char>(std::toupper(first)));
        codeStops_.Add(static_cast<unsigned char>(std::tolower(first)));
    }
    // The scan state is left alone: a scanner made again for a display read
    // may be made while another file's scan holds it.
}

Scanner::~Scanner() = default;

bool Scanner::acceptsBinary() const {
    return false;
}
bool Scanner::keepsInitialBlanks() const {
    return false;
}
bool Scanner::suppressesHeader() const {
    return false;
}
void Scanner::beginScan() {}
bool Scanner::canUpdate() const {
    return owner_.DirectoryWritable();
}
bool Scanner::isEditable() const {
    return owner_.DirectoryWritable();
}
std::string Scanner::printName() const {
    return displayName_;
}
std::string Scanner::markerLeader() const {
    return commentCode_ + "**";
}
std::string Scanner::markerTrailer() const {
    return "*/";
}
bool Scanner::usesBlockMarkers() const {
    return false;
}

// Returns the length of the marker closer that ends at index `last`, or 0 when there is none. The
// test last >= 1 comes first because the byte before is read too.
int Scanner::trailerLength(const char* line, int last) const {
    return last >= 1 && line[last] == '/' && line[last - 1] == '*' ? 2 : 0;
}

// Hook for DrawKind: an override may change the kind and, since the pointer is passed by
// reference, the text to be drawn.
LineKind Scanner::displayKind(LineKind kind, const char*&, const TitleContext&) {
    return kind;
}

// Length of the well-formed UTF-8 sequence at `p`, or 1 for ASCII and for anything malformed, so
// that callers always advance. A later byte is read only when the one before it was a trail byte,
// so a NUL stops the reading.
int Scanner::SequenceLength(const char* p) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    unsigned char c = s[0];
    auto trail = [&](int i) { return (s[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) {
        return trail(1) ? 2 : 1;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte is narrower after some leads: E0 below A0 would be an overlong form, ED
        // above 9F a surrogate. ED A0 80 therefore yields 1, and its bytes are taken singly.
        if (!trail(1) || (c == 0xE0 && s[1] < 0xA0) || (c == 0xED && s[1] > 0x9F)) {
            return 1;
        }
        return trail(2) ? 3 : 1;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 below 90 would be overlong, and F4 above 8F would lie beyond U+10FFFF.
        if (!trail(1) || (c == 0xF0 && s[1] < 0x90) || (c == 0xF4 && s[1] > 0x8F)) {
            return 1;
        }
        return trail(2) && trail(3) ? 4 : 1;
    }
    return 1;
}

// Columns up to the last visible character. For "abc", two blanks and a line feed, with columns 5,
// the line feed takes nothing off and each blank takes one, which gives 3.
int Scanner::VisibleLength(const char* text, int length, int columns) {
    // Every byte after the last visible one is a blank of one column, a
    // separator or the line end (neither takes a column).
    for (int i = length - 1; i >= 0; --i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c > 32) {
            break;
        }
        columns -= c != 0 && c != '\n';
    }
    return columns;
}

int Scanner::validateTitle(const char* text, int length, int& errorPosition) const {
    int maximum = std::max(0, lineWidth_ - static_cast<int>(commentCode_.size()) - 6);
    int characters = 0;
    // Counts characters, not bytes, as a UTF-8 sequence takes one column.
    for (int i = 0; i < length; ++characters) {
        i += static_cast<unsigned char>(text[i]) >= 0x80 ? SequenceLength(text + i) : 1;
    }
    if (characters > maximum) {
        // Zero-based index of the first character too many; errorPosition is left untouched when
        // the title is accepted.
        errorPosition = maximum;
        return Id(MessageId::TitleTooLong);
    }
    return 0;
}

// Tries the forbidden strings in list order, so the position reported belongs to the first one
// listed that occurs, not to the leftmost in the title.
bool Scanner::FindForbidden(std::string_view title,
                            std::initializer_list<std::string_view> forbidden, int& errorPosition) {
    for (std::string_view bad : forbidden) {
        std::size_t at = title.find(bad);
        if (at != std::string_view::npos) {
            int characters = 0;
            for (std::size_t i = 0; i < at; ++i) {
                characters += (static_cast<unsigned char>(title[i]) & 0xC0) != 0x80;
            }
            errorPosition = characters;
            return true;
        }
    }
    return false;
}

// Takes one source byte or UTF-8 sequence at `p` and moves `p` past what it consumed. End means
// the line is finished; Split means that SplitAt has already dealt with it.
Scanner::Flow Scanner::PlainByte(char*& p) {
    ScanState& s = state_;
    auto c = static_cast<unsigned char>(*p);
    // Two independent bounds: the display width in columns, and the number of source bytes that
    // one record can count.
    bool full = (splitMode_ && s.columns >= limit_) ||
                (capMode_ && p - lineStart_ >= ScanState::kMaxLineBytes);
    if (c > 32 && c < 0x80) {
        if (full) {
            return SplitLongLine(p);
        }
        PutChar(c);
        ++p;
        return Flow::Next;
    }
    switch (c) {
    // The NUL is not consumed. The flag keeps parseMarker from accepting a line that stopped here
    // without a line end.
    case 0:
        endedByNul_ = true;
        return Flow::End;
    case 1:
        // Marks the end of a chunk that holds no line end; a byte 1 in the
        // text itself is an ordinary control character.
        if (p == chunkEnd_) {
            return Flow::End;
        }
        break;
    // These two bytes are left out of the stored text and take no column, so only the byte bound
    // can split here.
    case 7:
    case 26:
        if (capMode_ && p - lineStart_ >= ScanState::kMaxLineBytes) {
            return SplitLongLine(p);
        }
        ++p;
        return Flow::Next;
    case '\t': {
        if (full) {
            return SplitLongLine(p);
        }
        // Blanks up to the next tab stop: with tab_ 8 and 10 columns used, 8 - 2 = 6 blanks lead
        // to column 16.
        int spaces = tab_ - s.columns % tab_;
        // Cuts the tab at the width: with limit_ 12 only 2 of those 6 blanks are stored. At least
        // one remains, because a full line was split above.
        if (splitMode_) {
            spaces = std::min(spaces, limit_ - s.columns);
        }
        while (spaces-- > 0) {
            PutChar(' ');
        }
        ++p;
        return Flow::Next;
    }
    // The column limit is not tested here, so a line exactly as wide as the limit ends normally
    // instead of being split.
    case '\n':
        if (capMode_ && p - lineStart_ >= ScanState::kMaxLineBytes) {
            return SplitLongLine(p);
        }
        if (s.length < kStoreLimit) {
            s.line[s.length++] = '\n'; // stored, but takes no column
        }
        ++p;
        return Flow::End;
    // In mid-line the form feed is left unconsumed: the current line ends before it, and the next
    // one begins with it.
    case '\f':
        if (p == lineStart_) {
            PutChar(c); // a line of its own
            ++p;
        }
        return Flow::End;
    default:
        break;
    }
    if (c >= 0x80) {
        // The byte bound is tested with the whole sequence included, so that it is not cut: after
        // 125 bytes, a sequence of three would reach 128 and goes to the next line.
        int k = SequenceLength(p);
        if ((splitMode_ && s.columns >= limit_) ||
            (capMode_ && (p - lineStart_) + k > ScanState::kMaxLineBytes)) {
            return SplitLongLine(p);
        }
        // Past the limit or the buffer's end the sequence is still consumed, just not stored, so
        // the source byte count stays right.
        if (s.columns < limit_ && s.length + k <= kStoreLimit) {
            std::memcpy(s.line + s.length, p, static_cast<std::size_t>(k));
            s.length += k;
            ++s.columns;
            nonBlank_ = true;
        }
        p += k;
        return Flow::Next;
    }
    // Space, CR and the other control characters are stored unchanged.
    if (full) {
        return SplitLongLine(p);
    }
    PutChar(c);
    ++p;
    return Flow::Next;
}

// Chooses where a full line is cut. It either splits through SplitAt or lifts the width and
// returns Next without consuming anything, so that the caller meets the same byte again.
Scanner::Flow Scanner::SplitLongLine(char* next) {
    auto c = static_cast<unsigned char>(*next);
    char* split = next;
    bool atByteBound = false;
    // In the middle of a word the cut moves back to just after the nearest white space, which
    // stays with the first part. Without any in reach, the word itself is cut at `next`.
    if (!EndsInput(next) && !IsWhite(c) && c != '\n') {
        // Split after the nearest white space among the 30 bytes before.
        for (char* q = next - 1; q >= lineStart_ && q >= next - 30; --q) {
            if (IsWhite(static_cast<unsigned char>(*q))) {
                split = q + 1;
                break;
            }
        }
    } else {
        // Trailing white space: no split when the line ends within the bound.
        char* q = next;
        // Trailing white space stays with the first part as far as the byte bound allows.
        while (IsWhite(static_cast<unsigned char>(*q)) &&
               q - lineStart_ < ScanState::kMaxLineBytes) {
            ++q;
        }
        auto e = static_cast<unsigned char>(*q);
        if (EndsInput(q) || e == '\f' || (e == '\n' && q - lineStart_ < ScanState::kMaxLineBytes)) {
            splitMode_ = false; // the byte bound still holds
            limit_ = rescanWidth_;
            return Flow::Next;
        }
        split = q;
        // True when the byte bound, not visible text, stopped the loop; what follows is then more
        // white space or the line end.
        atByteBound = IsWhite(e) || e == '\n';
    }
    return SplitAt(split, atByteBound);
}

// Used before something that must stay whole, such as a comment code that no longer fits: the line
// is split so that it opens the next part.
Scanner::Flow Scanner::EndBefore(char* p) {
    if (p == lineStart_) {
        return Flow::Next; // a line always takes something
    }
    return SplitAt(p, false);
}

// Ends the first part at `split`, records it and passes on the rest. The text is modified for the
// duration of the rescan and then restored, so it must be writable.
Scanner::Flow Scanner::SplitAt(char* split, bool atByteBound) {
    ScanState& s = state_;
    char* start = lineStart_;
    // Scan the first part again, from the states the line began with and with
    // the width lifted; it ends at the NUL, so it is not stored there.
    char saved = *split;
    *split = '\0';
    // The interrupted pass has already advanced these states; without resetting them, a comment
    // opened in the first part would count as open from its start.
    s.commentState = entryComment_;
    s.quoteState = entryQuote_;
    s.scannerState = entryScannerState_;
    bool wasLifting = lifting_;
    lifting_ = true;
    scanLine(start);
    lifting_ = wasLifting;
    *split = saved;
    // The rescan stopped at the temporary NUL, which is not the real end of the input, so its
    // traces are undone here.
    endedByNul_ = false;
    lineStart_ = start;
    // Set from the pointers, so that the two parts together cover the source bytes exactly and
    // file offsets stay right.
    s.bytesConsumed = static_cast<int>(split - start);
    if (scanning_) {
        recordLine(false);
    }
    if (atByteBound) {
        // Only the first split of a line scans its rest from here. When that rest is too long as
        // well, its own part is recorded and control returns with the flag still set, which
        // ScanContinuation checks.
        s.continuationFlag = true; // the rest follows as a text line of its own
    } else if (!s.continuationFlag) {
        ScanContinuation(split);
    }
    return Flow::Split;
}

void Scanner::ScanContinuation(char* split) {
    ScanState& s = state_;
    // Must be measured before the next scanLine call overwrites the line buffer.
    int firstLength = VisibleLength(s.line, s.length, s.columns);
    s.continuationFlag = true;
    // The count before the scan is the index of the first record the rest will add, even if the
    // rest splits again and adds more.
    int before = owner_.RecordCount();
    scanLine(split);
    LineRecord* record = owner_.Record(before);
    if (record == nullptr) {
        return;
    }
    record->SetInset(LineRecord::kContinuation);
    // The inset is the width less the difference in visible length. With width 80, a first part of
    // 78 and a rest of 20, the difference is 58 and the inset 22. A rest of 60 gives 62, which is
    // out of range, so kContinuation stays.
    if (!s.continuationFlag && !wordWrap_) {
        int shorter = firstLength - VisibleLength(s.line, s.length, s.columns);
        int inset = lineWidth_ - shorter;
        if (shorter > 0 && inset >= 1 && inset <= 29) {
            record->SetInset(inset);
        }
    }
}

void Scanner::recordLine(bool removeCode) {
    ScanState& s = state_;
    // From here on the offset is that of the next line. parseMarker needs the offset of the
    // current one, so it has to run before the line is recorded.
    s.lineOffset += s.bytesConsumed;
    LineKind kind = s.kind;
    // These conditions match the ones in DrawKind; change both together.
    bool highlight = (kind == LineKind::Highlight && highlightFunctions_) ||
                     (kind == LineKind::LineComment && commentStyle_ != 0) ||
                     (kind == LineKind::BlockComment && commentStyle_ == 1);
    owner_.CountLine();
    LineRecord* record = owner_.AppendRecord();
    // Without a record the offset and the owner's line count have already advanced, but the chunk
    // counters have not.
    if (record == nullptr) {
        return;
    }
    // Blank and marker lines keep the default hash bytes, leave the running hash index alone and
    // do not count as non-blank.
    bool hashed = kind != LineKind::Blank && kind != LineKind::Marker;
    LineHash hash;
    if (hashed) {
        hash = HashLine(s.hashIndex, std::string_view(s.line, static_cast<std::size_t>(s.length)),
                        highlight, removeCode);
    }
    record->Set(hash.bytes[0], hash.bytes[1], kind,
                s.continuationFlag ? LineRecord::kContinuation : 0, s.bytesConsumed, startFlag_);
    s.lastRecord = record;
    ++s.chunkLines;
    s.chunkBytes += s.bytesConsumed;
    if (hashed) {
        ++s.chunkNonBlankLines;
    }
    // The state at the line's start goes before the kind: a blank line inside a comment is a
    // comment line, a blank line outside counts as neither.
    if (s.commentStateAtStart != 0) {
        ++commentLines_;
    } else if (kind == LineKind::Code || kind == LineKind::Highlight) {
        ++codeLines_;
    }
}

// Recognizes a whole-line marker whose comment leader fills the first leaderLength bytes, and adds
// its break to the owner. False leaves the line to be treated as ordinary text.
bool Scanner::parseMarker(int leaderLength) {
    ScanState& s = state_;
    // Only a complete line of a real scan may add a break; a rescan, a continuation or a display
    // read would add it twice or from a fragment.
    if (!scanning_ || lifting_ || endedByNul_ || s.continuationFlag) {
        return false;
    }
    const char* b = s.line;
    int n = s.length;
    int L = leaderLength;
    if (L < 0 || n < L + 2 || (b[L] != '/' && b[L] != '*')) {
        return false;
    }
    int kind;
    if (b[L + 1] == '*') {
        kind = kTopicBreak;
    } else if (b[L + 1] == '!') {
        kind = kGroupTopicBreak;
    } else {
        return false;
    }
    int last = n - 1;
    while (last >= 0 && static_cast<unsigned char>(b[last]) <= 32) {
        --last;
    }
    int trailer = last >= 0 ? trailerLength(b, last) : 0;
    if (trailer == 0) {
        return false;
    }
    int before = last - trailer; // the character before the trailer
    std::string_view title;
    if (before == L) {
        kind = kHardBreak;
    } else {
        if (before < L + 2 || b[before] != ' ' || b[L + 2] != ' ') {
            return false;
        }
        int first = L + 3;
        while (first <= before && static_cast<unsigned char>(b[first]) <= 32) {
            ++first;
        }
        int end = before;
        while (end >= first && static_cast<unsigned char>(b[end]) <= 32) {
            --end;
        }
        // A topic marker with nothing but blanks for a title is refused.
        if (end < first) {
            return false;
        }
        title = std::string_view(b + first, static_cast<std::size_t>(end - first + 1));
        // A comment segment inside the title cannot be one marker comment.
        if (title.find('\0') != std::string_view::npos) {
            return false;
        }
        int position = 0;
        if (validateTitle(title.data(), static_cast<int>(title.size()), position) != 0) {
            return false;
        }
    }
    return owner_.AppendBreak(s.lineOffset, kind, title, s.bytesConsumed) != nullptr;
}

// Writes the line that parseMarker reads back and returns its length, with no terminating NUL.
// `buffer` needs room for kMaxMarkerLength bytes; 0 means that nothing was written.
int Scanner::formatMarker(char* buffer, const PageBreak& node) const {
    if (node.kind == kSoftBreak) {
        return 0;
    }
    // Lets an override of markerLeader see which break is being formatted; -1 stands for none.
    formattingOffset_ = node.offset;
    std::string text = markerLeader();
    formattingOffset_ = -1;
    if (node.kind == kHardBreak) {
        if (!text.empty()) {
            text.pop_back();
        }
    } else {
        if (node.kind == kGroupTopicBreak && !text.empty()) {
            text.back() = '!';
        }
        text += ' ';
        if (node.title != nullptr) {
            text.append(node.title, node.titleLength);
        }
        text += ' ';
    }
    text += markerTrailer();
    text += "\r\n";
    // Refused rather than cut, since a marker without its trailer would not be recognized again.
    if (text.size() > static_cast<std::size_t>(kMaxMarkerLength)) {
        return 0;
    }
    std::memcpy(buffer, text.data(), text.size());
    return static_cast<int>(text.size());
}

bool Scanner::CommentAllowsMarkerAfterCurrent() const {
    return !(state_.commentState == 2 && (usesBlockMarkers() || markersCloseBlockComments_));
}

// Turns a code line into a highlighted one when one of its first five words is among the first 19
// words of the topic's title. Only lines starting with a letter qualify, so indented lines are
// left out.
LineKind Scanner::TitleWordHighlight(LineKind kind, const char* text, const TitleContext& context) {
    if (kind != LineKind::Code || text == nullptr) {
        return kind;
    }
    auto first = static_cast<unsigned char>(text[0]);
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) {
        return kind;
    }
    if (context.pageHasContents || !context.fileHasContents || context.topic == nullptr ||
        context.topic->title == nullptr) {
        return kind;
    }
    std::string_view title(context.topic->title, context.topic->titleLength);
    // The node's title may have been edited in place since the last look.
    if (cachedTopic_ != context.topic || cachedTitle_ != title) {
        cachedTopic_ = context.topic;
        cachedTitle_ = std::string(title);
        SplitWords(title.data(), title.size(), 19, titleWords_);
    }
    if (titleWords_.empty()) {
        return kind;
    }
    std::vector<std::string> lineWords;
    std::size_t length = 0;
    // One NUL only separates comment segments; two in a row end the text. The bound keeps the look
    // ahead at length + 1 inside the line buffer.
    while (length < ScanState::kLineBufferSize - 1 &&
           (text[length] != '\0' || text[length + 1] != '\0')) {
        ++length;
    }
    SplitWords(text, length, 5, lineWords);
    for (const std::string& word : lineWords) {
        if (std::find(titleWords_.begin(), titleWords_.end(), word) != titleWords_.end()) {
            return LineKind::Highlight;
        }
    }
    return kind;
}

int Scanner::DrawKind(LineKind kind, const char*& text, const TitleContext& context) {
    switch (displayKind(kind, text, context)) {
    case LineKind::Code:
        return kDrawNormal;
    case LineKind::LineComment:
        // Any style but 0 shows line comments, while block comments need style 1 exactly.
        return commentStyle_ != 0 ? kDrawComment : kDrawNormal;
    case LineKind::Blank:
        return kDrawBlank;
    case LineKind::Marker:
        return kDrawPageBreak;
    case LineKind::Highlight:
        return highlightFunctions_ ? kDrawHighlighted : kDrawNormal;
    case LineKind::BlockComment:
        return commentStyle_ == 1 ? kDrawComment : kDrawNormal;
    }
    return kDrawNormal;
}

} // namespace marlinde

namespace marlinde {

// The rules of text files (and assembler): a comment code of up to four
// characters and a bold code at the start of a line; comments end with the line.
void Scanner::scanLine(char* text) {
    ScanState& s = state_;
    BeginLine(text);
    // A bold line is not searched for a comment code, and its kind takes precedence over the
    // comment kinds below. A shorter line fails at its NUL, which ends the comparison.
    bool bold = boldLength_ >= 1;
    for (int i = 0; bold && i < boldLength_; ++i) {
        bold = std::toupper(static_cast<unsigned char>(text[i])) ==
               static_cast<unsigned char>(boldCode_[static_cast<std::size_t>(i)]);
    }
    const int codeLength = static_cast<int>(commentCode_.size());
    const bool lookForCode = codeLength > 0 && (languageOptions_ & 0x01) == 0 && !bold;
    const bool onlyBlock = (languageOptions_ & 0x02) != 0;
    const char* code = commentCode_.data();
    char* p = text;
    Flow flow;
    for (;;) {
        // Each state has its own stop bytes: inside quotes only a quote matters, so a comment code
        // there is copied as text.
        CopyRun(p, s.commentState != 0 ? commentStops_ : (s.quoteState ? quoteStops_ : codeStops_));
        auto c = static_cast<unsigned char>(*p);
        if (c == '"' && s.commentState == 0) {
            // Only the state flips here; the quote itself is stored by TakePlain below.
            s.quoteState = !s.quoteState;
        } else if (lookForCode && s.commentState == 0 && !s.quoteState &&
                   (!onlyBlock || p == text) &&
                   std::toupper(c) == static_cast<unsigned char>(code[0])) {
            int i = 1;
            while (i < codeLength && std::toupper(static_cast<unsigned char>(p[i])) ==
                                         static_cast<unsigned char>(code[i])) {
                ++i;
            }
            if (i == codeLength) {
                // A code that no longer fits is moved whole to the next part. At the start of the
                // text it must be taken regardless, or the scan would make no progress.
                if (!Room(p, codeLength, codeLength) && p != text) {
                    flow = EndBefore(p);
                    break;
                }
                int opened = p == text ? 2 : 1;
                s.commentState = opened;
                // With nothing stored yet, the whole line counts as a comment from its start.
                // Otherwise the separator divides code from comment, and only when comments are
                // shown differently.
                if (s.length == 0) {
                    s.commentStateAtStart = opened;
                } else if (commentStyle_ != 0) {
                    PutSeparator();
                }
                for (int k = 0; k < codeLength; ++k) {
                    PutChar(static_cast<unsigned char>(code[k])); // shown in upper case
                }
                p += codeLength;
                continue;
            }
        }
        flow = TakePlain(p);
        if (flow != Flow::Next) {
            break;
        }
    }
    // SplitAt has already dealt with the parts; closing the line here would handle it a second
    // time.
    if (flow == Flow::Split) {
        return;
    }
    CloseLine(p);
    LineKind kind = LineKind::Code;
    bool removeCode = false;
    // The stored text holds the code in upper case, so this also matches one written in lower
    // case. parseMarker comes last in the test because it adds a break when it succeeds.
    if (codeLength > 0 && s.length >= codeLength &&
        std::memcmp(s.line, code, static_cast<std::size_t>(codeLength)) == 0 &&
        parseMarker(codeLength)) {
        kind = LineKind::Marker;
    } else if (!NonBlank()) {
        kind = LineKind::Blank;
    } else if (bold) {
        kind = LineKind::Highlight;
        removeCode = (languageOptions_ & 0x08) != 0;
    } else if (s.commentStateAtStart == 2) {
        kind = LineKind::BlockComment;
        removeCode = (languageOptions_ & 0x04) != 0;
    } else if (s.commentStateAtStart == 1) {
        kind = LineKind::LineComment;
    }
    s.kind = kind;
    // Comments and quotes end with the line only when StoreLine reports true. Otherwise the states
    // carry over, as the rest of a split line begins with whatever the rescan left.
    if (StoreLine(removeCode)) {
        s.commentState = 0;
        s.quoteState = false;
    }
}

} // namespace marlinde
