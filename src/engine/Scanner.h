#pragma once

#include "engine/ByteSet.h"
#include "engine/LineRecord.h"
#include "engine/PageBreak.h"
#include "engine/ScanState.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marlinde {

class ZSourceFile;

// What title-word highlighting needs to know about the page a line is on.
struct TitleContext {
    const PageBreak* topic = nullptr; // the titled break governing the page
    bool fileHasContents = false;     // the file has a table of contents
    bool pageHasContents = false;     // the page holds table-of-contents lines
};

// Draw kinds of display lines (display and printing switch fonts by them).
enum DrawKind : int {
    kDrawNormal = 0,
    kDrawComment = 1,
    kDrawBlank = 2,
    kDrawPageBreak = 3,
    kDrawHighlighted = 4,
};

// Turns the bytes of one file into classified text lines and finds the page
// breaks the user placed in it. One class per language or print format; the
// file's ZSourceFile makes one with MakeScanner before every pagination.
//
// Writing a scanner: derive from Scanner and override what differs among the
// fifteen operations below (slot order; the destructor is slot 0). The
// language's scanLine is a loop over the bytes of one text line:
//
//     BeginLine(text);
//     char* p = text;
//     Flow flow;
//     for (;;) {
//         ... the language's own bytes (strings, comment openers and closers):
//             use Room() before storing an opener, EndBefore(p) when it does
//             not fit, PutChar()/PutSeparator() to store, and the comment and
//             quote states of state();
//         flow = PlainByte(p);   // every other byte: tabs, line ends, width
//         if (flow != Flow::Next) break;
//     }
//     if (flow == Flow::Split) return;   // the line was split and stored
//     CloseLine(p);
//     ... classify: parseMarker(leaderLength) for a marker, else Blank when
//         !NonBlank(), else the comment kinds from commentStateAtStart ...
//     state().kind = kind;
//     if (StoreLine(removeCode)) { ... reset the states that end with a line }
//
// StoreLine stores nothing during display rescans, and nothing for a line
// ended by NUL (the first part of a split line scanned again), so a scanLine
// written this way serves scanning, splitting and display alike.
class Scanner {
public:
    Scanner(ZSourceFile& owner, ScanState& state);
    virtual ~Scanner();
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    virtual bool acceptsBinary() const;      // slot 1
    virtual bool keepsInitialBlanks() const; // slot 2
    virtual bool suppressesHeader() const;   // slot 3
    virtual void beginScan();                // slot 4
    // One text line from `text` (which must end with a NUL or byte 1); the
    // source is changed for a moment while a long line is split.
    virtual void scanLine(char* text); // slot 5
    // May move `text` past a code that is not to be shown.
    virtual LineKind displayKind(LineKind kind, const char*& text,
                                 const TitleContext& context); // slot 6
    virtual bool canUpdate() const;                            // slot 7
    virtual bool isEditable() const;                           // slot 8
    virtual std::string printName() const;                     // slot 9
    // 0 or a message id; `errorPosition` is the character position at fault.
    virtual int validateTitle(const char* text, int length, int& errorPosition) const; // slot 10
    virtual std::string markerLeader() const;                                          // slot 11
    virtual std::string markerTrailer() const;                                         // slot 12
    // The trailer's length when it ends at line[last], else 0.
    virtual int trailerLength(const char* line, int last) const; // slot 13
    virtual bool usesBlockMarkers() const;                       // slot 14

    // Whether the scan left something in the scanner that display, printing
    // or writing markers need (a temporary input, a place the form changes).
    // A scanner that holds nothing of the file may go once the file is
    // scanned and be made again when a line is read.
    virtual bool HoldsFileState() const { return false; }

    // Longest marker line formatMarker writes.
    static constexpr int kMaxMarkerLength = 300;
    // The marker line for `node` (CR LF included) into `buffer`
    // (kMaxMarkerLength bytes); its length, 0 for a soft break.
    int formatMarker(char* buffer, const PageBreak& node) const;

    // The draw kind of a line of kind `kind` whose text is at `text`.
    int DrawKind(LineKind kind, const char*& text, const TitleContext& context);
    // After the current line has been rescanned: may a marker follow it?
    bool MarkerAllowedAfterCurrent() const {
        return !lineEndJoinsNext_ && CommentAllowsMarkerAfterCurrent();
    }
    // The comment part of that answer alone: a blank line ends a line joined
    // by a backslash, but not an open comment.
    bool CommentAllowsMarkerAfterCurrent() const;

    // Where the chunk being scanned ends when it was cut inside a line (the
    // byte 1 stored there ends the input); nullptr otherwise.
    void SetChunkEnd(const char* end) { chunkEnd_ = end; }
    // Scanning the file (records stored, width limit) or rescanning lines.
    void SetScanning(bool on) { scanning_ = on; }
    bool Scanning() const { return scanning_; }
    int CodeLines() const { return codeLines_; }
    int CommentLines() const { return commentLines_; }
    // A line of a file of this kind never starts inside a comment unless it
    // continues a split line (display rescans start such lines outside).
    bool CommentsEndWithLine() const { return commentsEndWithLine_; }

    int LineWidth() const { return lineWidth_; }
    int LinesPerPage() const { return linesPerPage_; }
    int TabSetting() const { return tab_; }
    const std::string& CommentCode() const { return commentCode_; }
    // 0, or the message id of a failure of beginScan (the file is then not scanned).
    int BeginStatus() const { return beginStatus_; }

    ScanState& state() { return state_; }
    const ScanState& state() const { return state_; }

protected:
    enum class Flow { Next, End, Split };

    void BeginLine(char* text);
    // The bytes every scanner treats alike; advances `p` past what it takes.
    Flow PlainByte(char*& p);
    // Whether `columns` more characters taking `bytes` source bytes at `p`
    // fit the text line (always true outside the scanning pass).
    bool Room(const char* p, int columns, int bytes) const {
        return (!splitMode_ || state_.columns + columns <= limit_) &&
               (!capMode_ || (p - lineStart_) + bytes <= ScanState::kMaxLineBytes);
    }
    void PutChar(unsigned char c) {
        if (state_.columns < limit_ && state_.length < kStoreLimit) {
            state_.line[state_.length++] = static_cast<char>(c);
            ++state_.columns;
            nonBlank_ |= c > 32;
        }
    }
    // Stores at once the run of bytes at `p` outside `stops` that fits the
    // line; the byte it stops at needs a closer look.
    void CopyRun(char*& p, const ByteSet& stops) {
        ScanState& s = state_;
        long room = limit_ - s.columns;
        if (capMode_) {
            room = std::min<long>(room, ScanState::kMaxLineBytes - (p - lineStart_));
        }
        room = std::min<long>(room, kStoreLimit - s.length);
        if (room <= 0) {
            return;
        }
        int n = RunLength(p, static_cast<int>(room), stops, s.line + s.length);
        s.length += n;
        s.columns += n;
        p += n;
    }
    // How many of the first `room` bytes at `p` are outside `stops`, copied
    // to `out` (which may take up to 16 bytes more); notes a visible one. The
    // input ends with a NUL (always a stop) and has room for a 17-byte read
    // beyond it.
    int RunLength(const char* p, int room, const ByteSet& stops, char* out) {
        return stops.Run(p, room, out, nonBlank_);
    }
    // The line feed that ends most lines, taken without further ado.
    bool TakeLineFeed(char*& p) {
        if (*p != '\n' || (capMode_ && p - lineStart_ >= ScanState::kMaxLineBytes) ||
            state_.length >= kStoreLimit) {
            return false;
        }
        state_.line[state_.length++] = '\n';
        ++p;
        return true;
    }
    // A printable ASCII byte that fits, stored without further ado.
    bool PutPlain(char*& p) {
        auto c = static_cast<unsigned char>(*p);
        if (c > 32 && c < 0x80 && Room(p, 1, 1) && state_.columns < limit_ &&
            state_.length < kStoreLimit) {
            state_.line[state_.length++] = static_cast<char>(c);
            ++state_.columns;
            nonBlank_ = true;
            ++p;
            return true;
        }
        return false;
    }
    // The printable ASCII byte or line feed the fast paths take, else PlainByte.
    Flow TakePlain(char*& p) {
        if (PutPlain(p)) {
            return Flow::Next;
        }
        if (TakeLineFeed(p)) {
            return Flow::End;
        }
        return PlainByte(p);
    }
    void PutSeparator() {
        if (state_.length < kStoreLimit) {
            state_.line[state_.length++] = '\0';
        }
    }
    // Ends the text line before `p` (an opener that does not fit): the rest
    // of the source line follows as its continuation.
    Flow EndBefore(char* p);
    void CloseLine(const char* p);
    bool NonBlank() const { return nonBlank_; }
    bool EndedByNul() const { return endedByNul_; }
    // Stores the closed line (when scanning and not ended by NUL); false when
    // it was ended by NUL, so the states carry on unchanged.
    bool StoreLine(bool removeCode);
    bool parseMarker(int leaderLength);
    // Whether `title` holds one of `forbidden` (looked for in the order
    // given); sets `errorPosition` to the character where the first found starts.
    static bool FindForbidden(std::string_view title,
                              std::initializer_list<std::string_view> forbidden,
                              int& errorPosition);
    void recordLine(bool removeCode);
    // The record's flag of the line (its bit 7 of byte 3): the quote state
    // it began with, unless the scanner gives the flag a meaning of its own
    // for lines that begin inside a comment (where no string can be open).
    bool startFlag_ = false;
    // The comment state and quote state the line began with (before any
    // opener in column 1 changed the state at start).
    int EntryCommentState() const { return entryComment_; }
    LineKind TitleWordHighlight(LineKind kind, const char* text, const TitleContext& context);
    // Characters shown up to the last one above 32, of a line of `columns`.
    static int VisibleLength(const char* text, int length, int columns);
    static int SequenceLength(const char* p);
    static bool IsWhite(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == 11; }
    // A NUL, or the byte 1 that marks a chunk cut inside a line.
    bool EndsInput(const char* q) const { return *q == '\0' || (*q == '\1' && q == chunkEnd_); }

    ZSourceFile& owner_;
    ScanState& state_;
    bool scanning_ = false;
    int codeLines_ = 0;
    int commentLines_ = 0;
    int lineWidth_ = 0;
    int linesPerPage_ = 0;
    bool wordWrap_ = false;
    int tab_ = 8;
    int commentStyle_ = 0;
    bool highlightFunctions_ = false;
    unsigned languageOptions_ = 0;
    std::string displayName_;
    std::string commentCode_; // upper case
    std::string boldCode_;    // upper case
    int boldLength_ = 0;      // -1: no bold code, title-word highlighting instead
    int rescanWidth_ = 255;   // width of display rescans and of lifted scans
    bool commentsEndWithLine_ = true;
    // The file offset of the break formatMarker is writing, -1 otherwise
    // (a scanner whose leader depends on the place asks for it).
    std::int32_t FormattingOffset() const { return formattingOffset_; }
    int beginStatus_ = 0;
    // Stops of the text rules: outside comments and strings, in a string, in a comment.
    ByteSet codeStops_;
    ByteSet quoteStops_;
    ByteSet commentStops_;
    // The line being closed would leave a block comment that any marker
    // written after it would close.
    bool markersCloseBlockComments_ = false;
    // The line just scanned ends in a backslash, so the compiler joins the
    // next line to it: a marker written there would become part of it.
    bool lineEndJoinsNext_ = false;

private:
    static constexpr int kStoreLimit = ScanState::kLineBufferSize - 24;
    Flow SplitLongLine(char* next);
    Flow SplitAt(char* split, bool atByteBound);
    void ScanContinuation(char* split);

    char* lineStart_ = nullptr;
    const char* chunkEnd_ = nullptr;
    int limit_ = 255;
    bool splitMode_ = false; // the width limit splits the line
    bool capMode_ = false;   // the byte bound splits the line (always, while scanning)
    bool lifting_ = false;   // scanning the first part of a split line again
    bool nonBlank_ = false;
    bool endedByNul_ = false;
    int entryComment_ = 0;
    bool entryQuote_ = false;
    int entryScannerState_ = 0;

    mutable std::int32_t formattingOffset_ = -1;
    const PageBreak* cachedTopic_ = nullptr;
    std::string cachedTitle_;
    std::vector<std::string> titleWords_;
};

// Called for every line: inline, so that a scanLine keeps the state in registers.
inline void Scanner::BeginLine(char* text) {
    ScanState& s = state_;
    lineStart_ = text;
    s.length = 0;
    s.columns = 0;
    nonBlank_ = false;
    endedByNul_ = false;
    entryComment_ = s.commentState;
    entryQuote_ = s.quoteState;
    entryScannerState_ = s.scannerState;
    s.commentStateAtStart = s.commentState;
    s.quoteStateAtStart = s.quoteState;
    startFlag_ = s.quoteState;
    splitMode_ = scanning_ && !lifting_;
    capMode_ = splitMode_;
    limit_ = splitMode_ ? std::max(1, lineWidth_) : rescanWidth_;
}

inline void Scanner::CloseLine(const char* p) {
    ScanState& s = state_;
    s.bytesConsumed = static_cast<int>(p - lineStart_);
    s.line[s.length] = '\0';
    s.line[s.length + 1] = '\0';
    s.expandedLength = s.length + 1;
}

inline bool Scanner::StoreLine(bool removeCode) {
    if (endedByNul_) {
        return false;
    }
    if (scanning_) {
        recordLine(removeCode);
    }
    state_.continuationFlag = false;
    return true;
}

// The scanner for a formatKind: 1 Basic, 2 C, 3 and 10 Dump, 4 Fortran,
// 5 Pascal, 6 Text, 7 and 9 Listing, 11 Precis, anything else Assembler.
std::unique_ptr<Scanner> MakeScanner(int formatKind, ZSourceFile& owner, ScanState& state);

} // namespace marlinde
