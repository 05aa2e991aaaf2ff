#include "engine/PageModel.h"

#include "engine/DisplayLineText.h"
#include "engine/LineRecord.h"
#include "engine/PageBreak.h"

#include <algorithm>

namespace marlinde {

namespace {

bool IsIndexEntry(const PageBreak* b) {
    return (b->kind == kTopicBreak || b->kind == kGroupTopicBreak) && b->HasTitle();
}

const PageBreak* NextIndexEntry(const PageBreak* b) {
    for (b = b ? b->next : nullptr; b; b = b->next)
        if (IsIndexEntry(b))
            return b;
    return nullptr;
}

LineHash TitleHash(const PageBreak* b) {
    LineHash h;
    if (b) {
        h.bytes[0] = b->signature[0];
        h.bytes[1] = b->signature[1];
    }
    return h;
}

// Segments alternate between two fonts; an empty one between two others
// joins them, so each pair of adjacent separators goes, and the fonts keep
// alternating as before.
void DropEmptySegments(std::string& text) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\0' && i + 1 < text.size() && text[i + 1] == '\0') {
            ++i;
            continue;
        }
        text[out++] = text[i];
    }
    text.resize(out);
}

std::string_view TitleOf(const PageBreak* b) {
    if (!b || !b->title)
        return {};
    return std::string_view(b->title, b->titleLength);
}

// A page always takes at least one line, whatever the profile says.
long LinesPerPage(const PageSource& source) {
    return std::max(1, source.LinesPerPage());
}

// The first active break that lies after `offset`, searching on from `from`.
const PageBreak* BreakAfter(const PageBreak* from, int32_t offset) {
    while (from && (from->kind == kSoftBreak || from->offset <= offset))
        from = from->next;
    return from;
}

} // namespace

void PageModel::Reset(PageSource& source) {
    pages_.Clear();
    totalLines_ = 0;
    contentsLines_ = 0;
    hasContents_ = false;
    source.AddToSoftPageTotal(-softBreaks_);
    softBreaks_ = 0;
    cursor_ = Cursor{};
    textReady_ = false;
    if (display_)
        display_->readingCursor = Cursor{};
    accumulator_ = SignatureAccumulator{};
    index_.reset();
}

void PageModel::IndexPages() {
    index_.reset();
    if (pages_.Count() < kIndexedPages)
        return; // a walk along a few pages costs no more
    index_ = std::make_unique<std::vector<PageStartEntry>>();
    index_->reserve(pages_.Count());
    uint32_t line = 0, sourceLines = 0;
    for (const Page* p = pages_.First(); p; p = p->next) {
        index_->push_back({p, line, sourceLines});
        line += p->lines + 1;
        sourceLines += p->sourceLines;
    }
}

void PageModel::BuildPages(PageSource& source) {
    Reset(source);
    const PageBreak* first = source.FirstBreak();
    for (const PageBreak* b = first ? first->next : nullptr; b && !hasContents_; b = b->next)
        hasContents_ = IsIndexEntry(b);

    Page* page = pages_.NewPage();
    page->number = PageNumber(hasContents_ ? 0 : 1, 0).Key();
    page->topic = first;
    page->firstOffset = -1;
    page->flags = Page::kNeedsPrinting;
    pages_.Append(page);
    if (!hasContents_) {
        BuildTextPages(source, page);
    } else {
        BuildTocPages(source, page);
        for (const Page* p = pages_.First(); p && p->contentsLines > 0; p = p->next)
            contentsLines_ += p->contentsLines + 1;
    }
    IndexPages();
}

void PageModel::FitPages() {
    if (!pages_.Compact())
        return;
    cursor_ = Cursor{};
    textReady_ = false;
    if (display_)
        display_->readingCursor = Cursor{};
    IndexPages();
}

void PageModel::BuildTocPages(PageSource& source, Page* page) {
    const long lines = LinesPerPage(source);
    long used = 2; // the heading and the blank line under it
    PageNumber index(0, 0);
    PageNumber beforeLast;
    const PageBreak* lastFitted = nullptr;
    bool firstOnPage = true;
    const PageBreak* b = source.FirstBreak() ? source.FirstBreak()->next : nullptr;
    while (b) {
        if (!IsIndexEntry(b)) {
            b = b->next;
            continue;
        }
        const bool group = b->kind == kGroupTopicBreak;
        const long need = group ? 2 : 1;
        // A group needs one line more room. The first entry of a page always
        // goes on it, so that a tiny page length cannot stall the table.
        const bool fits = firstOnPage || (group ? used + 2 <= lines - 1 : used + need <= lines);
        if (fits) {
            beforeLast = index;
            index = NextPageNumber(index, b->kind, true);
            if (firstOnPage) {
                page->firstIndexNode = b;
                page->firstIndexNumber = index.major;
                used = 3; // the blank line under the heading also serves a group
                firstOnPage = false;
            } else {
                used += need;
            }
            MixIntoSignature(accumulator_, TitleHash(b), static_cast<uint32_t>(used - 1));
            lastFitted = b;
            b = b->next;
            continue;
        }
        // The page is full. Its last counted line shows as the empty line that
        // ends the table, so the last entry that fitted opens the next page;
        // the breaks between are visited again from there. A page holding a
        // single entry keeps it and gets the empty line after it instead.
        long pageLines = used;
        if (lastFitted != page->firstIndexNode) {
            index = beforeLast;
            b = lastFitted;
        } else {
            pageLines = used + 1;
        }
        page->signature = FinalSignature(accumulator_);
        page->lines = page->contentsLines = static_cast<uint32_t>(pageLines);
        totalLines_ += static_cast<uint32_t>(pageLines) + 1;
        Page* next = pages_.NewPage(page);
        next->number = NextPageNumber(PageNumber::FromKey(page->number), kSoftBreak, true).Key();
        next->firstIndexNode = nullptr;
        next->flags = Page::kNeedsPrinting;
        pages_.Append(next);
        page = next;
        used = 2;
        firstOnPage = true;
        lastFitted = nullptr;
    }
    // The last table page ends with the empty line; the text starts after it,
    // and the page's signature goes on with the text lines.
    page->contentsLines = static_cast<uint32_t>(used + 1);
    BuildTextPages(source, page);
}

void PageModel::BuildTextPages(PageSource& source, Page* page) {
    const long lines = LinesPerPage(source);
    const bool keepsBlanks = source.KeepsInitialBlanks();
    const bool canUpdate = source.CanUpdate();
    const PageBreak* nextBreak = source.FirstBreak();
    nextBreak = BreakAfter(nextBreak, page->firstOffset);
    if (page->firstOffset < 0) {
        page->firstOffset = 0;
        page->firstRecord = 0;
    }
    const uint32_t records = source.RecordCount();
    uint32_t rec = page->firstRecord;
    int32_t offset = page->firstOffset;

    for (;;) {
        long counted = page->contentsLines;
        uint32_t sourceLines = 0;
        long blankRun = 0;
        bool started = false;
        uint32_t runRecord = 0;
        int32_t runOffset = 0;
        uint32_t runSourceLines = 0;

        while (rec < records) {
            // A marker line or an inserted break starts the next page here.
            if (nextBreak && offset >= nextBreak->offset) {
                blankRun = 0;
                break;
            }
            const LineRecord& r = source.RecordAt(rec);
            const LineKind kind = r.Kind();
            const bool continues = r.ContinuesSplitLine();
            if (kind == LineKind::Blank && !keepsBlanks) {
                if (started && ++blankRun == 1) {
                    runRecord = rec;
                    runOffset = offset;
                    runSourceLines = sourceLines;
                }
                sourceLines += continues ? 0 : 1;
            } else if (kind == LineKind::Marker) {
                ++sourceLines; // takes no display line: the page-break line stands for it
            } else {
                const long position = blankRun + counted;
                if (lines <= position)
                    break; // the page is full
                started = true;
                blankRun = 0;
                sourceLines += continues ? 0 : 1;
                if (kind != LineKind::Blank) {
                    LineHash h;
                    h.bytes[0] = r.Hash0();
                    h.bytes[1] = r.Hash1();
                    MixIntoSignature(accumulator_, h, static_cast<uint32_t>(position));
                }
                counted = position + 1;
            }
            offset += r.ByteCount();
            ++rec;
        }
        // Blank lines pending at a full page move to the next one, where they
        // lead and are not shown.
        if (blankRun > 0 && rec < records) {
            rec = runRecord;
            offset = runOffset;
            sourceLines = runSourceLines;
        }
        page->signature = FinalSignature(accumulator_);
        page->lines = static_cast<uint32_t>(counted);
        page->sourceLines = sourceLines;
        totalLines_ += static_cast<uint32_t>(counted) + 1;
        if (rec >= records)
            return;

        Page* next = pages_.NewPage(page);
        next->contentsLines = 0;
        next->firstIndexNode = nullptr;
        next->firstIndexNumber = 0;
        next->lines = 0;
        next->sourceLines = 0;
        next->signature = 0;
        next->flags = Page::kNeedsPrinting;
        next->firstRecord = rec;
        next->firstOffset = offset;
        next->pageBreak = nullptr;
        int kind = kSoftBreak;
        if (nextBreak && offset >= nextBreak->offset) {
            next->pageBreak = nextBreak;
            kind = nextBreak->kind;
            if (nextBreak->HasTitle())
                next->topic = nextBreak;
        } else if (canUpdate) {
            ++softBreaks_;
            source.AddToSoftPageTotal(1);
        }
        next->number = NextPageNumber(PageNumber::FromKey(page->number), kind, hasContents_).Key();
        MixIntoSignature(accumulator_, TitleHash(next->topic), 0);
        pages_.Append(next);
        page = next;
        nextBreak = BreakAfter(nextBreak, offset);
    }
}

// --- the display cursor ---

const Page* PageModel::FindPage(uint32_t n, uint32_t* start) const {
    if (n >= totalLines_ || pages_.Empty())
        return nullptr;
    if (!index_) {
        uint32_t line = 0;
        for (const Page* p = pages_.First(); p; p = p->next) {
            const uint32_t next = line + p->lines + 1;
            if (n < next || !p->next) {
                if (start)
                    *start = line;
                return p;
            }
            line = next;
        }
        return nullptr;
    }
    auto it =
        std::upper_bound(index_->begin(), index_->end(), n,
                         [](uint32_t line, const PageStartEntry& e) { return line < e.line; });
    --it; // the first entry starts at line 0 <= n
    if (start)
        *start = it->line;
    return it->page;
}

void PageModel::ResetCursorTo(const Page* page, uint32_t start) {
    cursor_ = Cursor{};
    cursor_.page = page;
    cursor_.pageLine = start;
    cursor_.state = kReset;
    textReady_ = false;
}

void PageModel::GoBeyondEnd() {
    const Page* last = pages_.Last();
    cursor_ = Cursor{};
    if (last) {
        cursor_.page = last;
        cursor_.pageLine = totalLines_ - last->lines - 1;
        cursor_.index = last->lines + 1;
    }
    cursor_.record = UINT32_MAX; // no record
    cursor_.state = kBlankLine;
    textReady_ = false;
}

void PageModel::AdvanceRecord(PageSource& source) {
    if (!HasRecord(source))
        return;
    cursor_.offset += source.RecordAt(cursor_.record).ByteCount();
    ++cursor_.record;
}

void PageModel::SkipToShownRecord(PageSource& source, bool skipBlanks) {
    while (HasRecord(source)) {
        const LineKind kind = source.RecordAt(cursor_.record).Kind();
        if (kind != LineKind::Marker && !(skipBlanks && kind == LineKind::Blank))
            break;
        AdvanceRecord(source);
    }
}

void PageModel::Step(PageSource& source) {
    textReady_ = false;
    Cursor& c = cursor_;
    if (!c.page)
        return;
    if (c.state == kReset) {
        c.index = 0;
        c.state = c.page->contentsLines > 0 ? kContentsPageBreak : kPageBreakLine;
        c.indexNumber = PageNumber(c.page->firstIndexNumber, 0);
        c.indexNode = c.page->firstIndexNode;
        c.record = c.page->firstRecord;
        c.offset = c.page->firstOffset < 0 ? 0 : c.page->firstOffset;
        return;
    }
    if (c.index >= c.page->lines) {
        if (!c.page->next) {
            GoBeyondEnd();
            return;
        }
        const Page* next = c.page->next;
        ResetCursorTo(next, c.pageLine + c.page->lines + 1);
        Step(source);
        return;
    }
    ++c.index;
    switch (c.state) {
    case kContentsPageBreak:
        c.state = kHeading;
        break;
    case kHeading:
        c.state = kContentsBlank;
        break;
    case kContentsBlank:
        // The blank line of a group that opens the next table page is the last
        // counted line here: the table's empty line stands in its place.
        c.state = c.index == c.page->contentsLines ? kEndOfContents : kIndexLine;
        break;
    case kIndexLine:
        if (c.index == c.page->contentsLines) {
            c.state = kEndOfContents;
        } else {
            c.indexNode = NextIndexEntry(c.indexNode);
            const int kind = c.indexNode ? int{c.indexNode->kind} : int{kTopicBreak};
            c.indexNumber = NextPageNumber(c.indexNumber, kind, true);
            c.state = kind == kGroupTopicBreak ? kContentsBlank : kIndexLine;
        }
        break;
    case kPageBreakLine:
    case kEndOfContents:
        SkipToShownRecord(source, !source.KeepsInitialBlanks());
        c.state = kTextLine;
        break;
    default: // text and blank lines
        AdvanceRecord(source);
        SkipToShownRecord(source, false);
        c.state = HasRecord(source) && source.RecordAt(c.record).Kind() == LineKind::Blank
                      ? kBlankLine
                      : kTextLine;
        break;
    }
    if (c.state == kTextLine && !HasRecord(source))
        c.state = kBlankLine; // records ran out early: never read past them
}

uint32_t PageModel::SeekDisplayLine(PageSource& source, uint32_t n) {
    textReady_ = false;
    if (pages_.Empty()) {
        cursor_ = Cursor{};
        return kNoDisplayLine;
    }
    if (n >= totalLines_) {
        GoBeyondEnd();
        return kNoDisplayLine;
    }
    const Cursor& c = cursor_;
    const bool onPage = n != 0 && c.page && c.state != kReset && c.index <= c.page->lines &&
                        n >= CurrentLine() && n <= c.pageLine + c.page->lines;
    if (!onPage) {
        uint32_t start = 0;
        const Page* p = FindPage(n, &start);
        ResetCursorTo(p, start);
        Step(source);
    }
    while (CurrentLine() < n)
        Step(source);
    return n;
}

void PageModel::BuildLineText(PageSource& source) {
    std::string& text = Text();
    text.clear();
    drawKind_ = 2;
    const Cursor& c = cursor_;
    if (!c.page)
        return;
    const int lineWidth = source.LineWidth();
    switch (c.state) {
    case kContentsPageBreak:
    case kPageBreakLine:
        text = TitleOf(c.page->topic);
        drawKind_ = 3;
        break;
    case kHeading: {
        const std::string_view heading = source.ContentsHeading();
        const long pad = (static_cast<long>(lineWidth) - static_cast<long>(heading.size())) / 2;
        text.assign(static_cast<std::size_t>(std::max(0L, pad)), ' ');
        text += heading;
        drawKind_ = 0;
        break;
    }
    case kIndexLine:
        text = IndexLineText(TitleOf(c.indexNode), c.indexNumber.major,
                             indexWidth_ > 0 ? indexWidth_ : lineWidth);
        drawKind_ = 0;
        break;
    case kTextLine: {
        DisplayLineContext context;
        context.topic = c.page->topic;
        context.pageHasContents = c.page->contentsLines > 0;
        context.fileHasContents = hasContents_;
        drawKind_ = source.ReadDisplayLine(c.record, c.offset, context, text);
        // A comment closed and another opened at once ("*//*", "}{") leave
        // an empty code segment between them, which would read as the end
        // of the segments; the two comments are one comment segment.
        DropEmptySegments(text);
        // The line end and other controls never show.
        while (!text.empty() && static_cast<unsigned char>(text.back()) < 32)
            text.pop_back();
        break;
    }
    default:
        break;
    }
}

int PageModel::NextDisplaySegment(PageSource& source, std::string& segment) {
    if (!textReady_) {
        BuildLineText(source);
        textReady_ = true;
        segmentAt_ = 0;
    }
    const std::string& text = Text();
    if (segmentAt_ >= text.size()) {
        segment.clear();
        textReady_ = false;
        return drawKind_;
    }
    std::size_t end = text.find('\0', segmentAt_);
    if (end == std::string::npos)
        end = text.size();
    segment.assign(text, segmentAt_, end - segmentAt_);
    segmentAt_ = static_cast<uint32_t>(end + 1);
    if (segment.empty())
        textReady_ = false;
    return drawKind_;
}

// Puts the reading cursor in the display cursor's place for as long as it
// lives, and the display cursor with its pending segments back afterwards.
class PageModel::ReadingCursor {
public:
    explicit ReadingCursor(PageModel& model)
        : model_(model), ready_(model.textReady_), drawKind_(model.drawKind_),
          segmentAt_(model.segmentAt_) {
        std::string& text = model_.Text(); // makes the display's storage
        std::swap(text, model_.display_->readingText);
        std::swap(model_.cursor_, model_.display_->readingCursor);
        model_.textReady_ = false;
    }
    ~ReadingCursor() {
        std::swap(model_.cursor_, model_.display_->readingCursor);
        std::swap(model_.display_->text, model_.display_->readingText);
        model_.textReady_ = ready_;
        model_.drawKind_ = drawKind_;
        model_.segmentAt_ = segmentAt_;
    }
    ReadingCursor(const ReadingCursor&) = delete;
    ReadingCursor& operator=(const ReadingCursor&) = delete;

private:
    PageModel& model_;
    bool ready_;
    int drawKind_;
    uint32_t segmentAt_;
};

uint32_t PageModel::ReadDisplayLine(PageSource& source, uint32_t n, DisplayLine& line) {
    ReadingCursor reading(*this);
    line.segments.clear();
    line.line = SeekDisplayLine(source, n);
    if (line.line == kNoDisplayLine) {
        line.drawKind = 2;
        line.state = kBlankLine;
        line.page = PageNumber::Invalid();
        line.pageBreakKind = 0;
        line.indexPage = PageNumber(0, 0);
        line.sourceLine = 0;
        return kNoDisplayLine;
    }
    BuildLineText(source);
    // Segments as NextDisplaySegment gives them: the first empty one ends the line.
    const std::string& text = display_->text;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\0', at);
        if (end == std::string::npos)
            end = text.size();
        if (end == at)
            break;
        line.segments.emplace_back(text, at, end - at);
        at = end + 1;
    }
    line.drawKind = drawKind_;
    line.state = cursor_.state;
    line.page = CurrentPageNumber();
    line.pageBreakKind = PageBreakKind();
    line.indexPage = IndexPageNumber();
    line.sourceLine = SourceLineNumber(source, n);
    return n;
}

// --- navigation ---

uint32_t PageModel::LastDisplayLine(PageSource& source) {
    if (pages_.Empty())
        return kNoDisplayLine;
    return SeekDisplayLine(source, totalLines_ - 1);
}

uint32_t PageModel::DisplayLineOfPage(PageSource& source, PageNumber number) {
    uint32_t start = 0;
    for (const Page* p = pages_.First(); p; p = p->next) {
        if (p->number >= number.Key())
            return SeekDisplayLine(source, start);
        start += p->lines + 1;
    }
    return kNoDisplayLine;
}

uint32_t PageModel::NextPageStart(PageSource& source, uint32_t n) {
    uint32_t start = 0;
    const Page* p = FindPage(n, &start);
    if (!p || !p->next)
        return kNoDisplayLine;
    return SeekDisplayLine(source, start + p->lines + 1);
}

uint32_t PageModel::PageStart(PageSource& source, uint32_t n) {
    uint32_t start = 0;
    const Page* p = n == 0 ? nullptr : FindPage(n, &start);
    if (!p)
        return kNoDisplayLine;
    if (n == start && p->previous)
        start -= p->previous->lines + 1;
    return SeekDisplayLine(source, start);
}

namespace {

// A page begun by a soft page break. Table of contents pages after the first
// have no page break of the file either, but the pagination did not insert
// them because a page of text was full.
bool StartsWithSoftBreak(const Page& page) {
    return page.pageBreak == nullptr && page.contentsLines == 0;
}

} // namespace

uint32_t PageModel::NextSoftPage(PageSource&, uint32_t n) {
    uint32_t start = 0;
    const Page* p = softBreaks_ == 0 ? nullptr : FindPage(n, &start);
    if (!p)
        return 0;
    for (start += p->lines + 1, p = p->next; p; start += p->lines + 1, p = p->next)
        if (StartsWithSoftBreak(*p))
            return start;
    return 0;
}

uint32_t PageModel::PreviousSoftPage(PageSource&, uint32_t n) {
    uint32_t start = 0;
    const Page* p = softBreaks_ == 0 ? nullptr : FindPage(n, &start);
    if (!p)
        return 0;
    if (n == start) {
        p = p->previous;
        if (!p)
            return 0;
        start -= p->lines + 1;
    }
    for (; p && p != pages_.First(); p = p->previous) {
        if (StartsWithSoftBreak(*p))
            return start;
        if (p->previous)
            start -= p->previous->lines + 1;
    }
    return 0;
}

uint32_t PageModel::SourceLineNumber(PageSource& source, uint32_t n) {
    uint32_t start = 0;
    const Page* p = FindPage(n, &start);
    if (!p)
        return 0;
    const uint32_t index = n - start;
    if (p->contentsLines > 0 && index <= p->contentsLines)
        return 0; // the table of contents shows no source line
    uint32_t base = 0;
    if (!index_) {
        for (const Page* q = pages_.First(); q && q != p; q = q->next)
            base += q->sourceLines;
    } else {
        auto entry =
            std::lower_bound(index_->begin(), index_->end(), start,
                             [](const PageStartEntry& e, uint32_t line) { return e.line < line; });
        base = entry != index_->end() ? entry->sourceLinesBefore : 0;
    }
    const uint32_t records = source.RecordCount();
    const uint32_t first = p->firstRecord;
    if (index == 0)
        return first < records && source.RecordAt(first).Kind() == LineKind::Marker ? base + 1 : 0;
    // Count the source lines from the page's start up to the line shown,
    // walking a copy of the cursor so that the caller's position stays.
    const Cursor saved = cursor_;
    const bool savedReady = textReady_;
    SeekDisplayLine(source, n);
    const uint32_t target = cursor_.record;
    uint32_t number = base;
    for (uint32_t r = first; r < records && r <= target; ++r)
        number += source.RecordAt(r).ContinuesSplitLine() ? 0 : 1;
    cursor_ = saved;
    textReady_ = savedReady;
    return target < records ? number : 0;
}

int PageModel::PageBreakKind() const {
    const Page* p = cursor_.page;
    return p && p->pageBreak ? int{p->pageBreak->kind} : int{kSoftBreak};
}

PageNumber PageModel::CurrentPageNumber() const {
    return cursor_.page ? PageNumber::FromKey(cursor_.page->number) : PageNumber::Invalid();
}

PageNumber PageModel::IndexPageNumber() const {
    return cursor_.page && cursor_.state == kIndexLine ? cursor_.indexNumber : PageNumber(0, 0);
}

PageNumber PageModel::PageNumberOfLine(PageSource&, uint32_t n) {
    const Page* p = FindPage(n, nullptr);
    return p ? PageNumber::FromKey(p->number) : PageNumber::Invalid();
}

std::string_view PageModel::CurrentPageTitle() const {
    return cursor_.page ? TitleOf(cursor_.page->topic) : std::string_view();
}

} // namespace marlinde
