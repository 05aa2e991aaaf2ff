#include "engine/ZSourceFile.h"

#include "app/MessageId.h"
#include "app/UserPrompts.h"
#include "engine/LineHash.h"
#include "engine/PaginationContext.h"
#include "engine/ZEditHistory.h"

#include <sys/stat.h>

#include <cstring>

namespace marlinde {

namespace {

constexpr std::size_t kMaxTitleBytes = 255;

bool InContents(int state) {
    return state == PageModel::kContentsBlank || state == PageModel::kHeading ||
           state == PageModel::kIndexLine || state == PageModel::kContentsPageBreak ||
           state == PageModel::kEndOfContents;
}

} // namespace

PageBreak* ZSourceFile::NewBreak(std::int32_t offset) {
    auto* node = static_cast<PageBreak*>(nodePool_.Allocate(sizeof(PageBreak)));
    if (node == nullptr) {
        return nullptr;
    }
    node->offset = offset;
    node->owner = this;
    node->signature[2] = 3;
    return node;
}

void ZSourceFile::LinkBefore(PageBreak* node, PageBreak* before) {
    if (before == nullptr) {
        node->previous = lastBreak_;
        node->next = nullptr;
        if (lastBreak_ != nullptr) {
            lastBreak_->next = node;
        } else {
            firstBreak_ = node;
        }
        lastBreak_ = node;
        return;
    }
    node->next = before;
    node->previous = before->previous;
    if (before->previous != nullptr) {
        before->previous->next = node;
    } else {
        firstBreak_ = node;
    }
    before->previous = node;
}

void ZSourceFile::Unlink(PageBreak* node) {
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        firstBreak_ = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        lastBreak_ = node->previous;
    }
    node->next = node->previous = nullptr;
}

void ZSourceFile::SetKindAndTitle(PageBreak& node, int kind, const char* title) {
    std::size_t length = title == nullptr ? 0 : std::strlen(title);
    if (length > kMaxTitleBytes) {
        length = kMaxTitleBytes;
    }
    // A topic needs a visible title: "//*  */" would not read back as a marker.
    bool visible = false;
    for (std::size_t i = 0; i < length && !visible; ++i) {
        visible = static_cast<unsigned char>(title[i]) > 32;
    }
    if (kind >= kTopicBreak && !visible) {
        kind = kHardBreak;
    }
    node.kind = static_cast<std::uint8_t>(kind);
    node.flags |= PageBreak::kMustWrite;
    node.title = nullptr;
    node.titleLength = 0;
    node.signature[0] = node.signature[1] = 0;
    node.signature[2] = 3;
    if (kind >= kTopicBreak) {
        char* copy = static_cast<char*>(nodePool_.Allocate(length + 1, 1));
        if (copy == nullptr) {
            node.kind = kHardBreak;
        } else {
            // A line end or other control byte in a title would cut the marker line.
            for (std::size_t i = 0; i < length; ++i) {
                unsigned char c = static_cast<unsigned char>(title[i]);
                copy[i] = c < 32 ? ' ' : static_cast<char>(c);
            }
            copy[length] = '\0';
            node.title = copy;
            node.titleLength = static_cast<std::uint8_t>(length);
            LineHash hash = HashTitle(context_.scanState.hashIndex, std::string_view(copy, length));
            node.signature[0] = hash.bytes[0];
            node.signature[1] = hash.bytes[1];
            node.signature[2] = 7;
        }
    }
    node.signature[3] = node.length;
}

void ZSourceFile::PlaceNewBreak(PageBreak& node) {
    if (KeepsInitialBlanks() || node.kind < kTopicBreak) {
        return;
    }
    const std::int32_t at = node.offset;
    // The page that holds the offset.
    const Page* page = nullptr;
    for (const Page* p = pages_.Pages().First(); p != nullptr; p = p->next) {
        if (p->firstOffset >= 0 && p->firstOffset <= at) {
            page = p;
        }
    }
    if (page == nullptr) {
        return;
    }
    std::int32_t offset = page->firstOffset;
    bool inRun = false;
    std::int32_t runLast = 0;
    for (int i = static_cast<int>(page->firstRecord); i < RecordCount(); ++i) {
        const LineRecord* r = Record(i);
        const bool blank = r->Kind() == LineKind::Blank && !r->ContinuesSplitLine();
        if (offset < at) {
            // The page's first line cannot start a run: a break stands before it.
            if (i != static_cast<int>(page->firstRecord)) {
                inRun = blank;
                if (blank) {
                    runLast = offset;
                }
            }
        } else if (blank && (inRun || offset == at)) {
            inRun = true;
            runLast = offset;
        } else {
            break;
        }
        offset += r->ByteCount();
    }
    if (inRun) {
        node.offset = runLast;
    }
}

void ZSourceFile::Repaginate() {
    BuildPages(); // takes the old soft page breaks off the total, seeks line 0
    MarkChangedPages();
}

uint32_t ZSourceFile::DisplayLineOfBreak(const PageBreak* node) {
    uint32_t start = 0;
    for (const Page* p = pages_.Pages().First(); p != nullptr; p = p->next) {
        if (p->pageBreak == node) {
            return start;
        }
        start += p->lines + 1;
    }
    return kNoDisplayLine;
}

int ZSourceFile::InsertAtCursor(int kind, const char* title) {
    const uint32_t noted = CurrentDisplayLine();
    if (kind < kHardBreak || kind > kGroupTopicBreak || firstBreak_ == nullptr ||
        noted >= TotalDisplayLines() || InContents(pages_.LineState())) {
        return 0;
    }
    std::int32_t at = pages_.CurrentOffset();
    // Never inside a split line: the marker would cut the source line in two.
    uint32_t record = pages_.CurrentRecord();
    if (static_cast<int>(record) < RecordCount()) {
        while (record > 0 && Record(static_cast<int>(record))->ContinuesSplitLine()) {
            --record;
            at -= Record(static_cast<int>(record))->ByteCount();
        }
    }

    PageBreak* found = firstBreak_->next;
    while (found != nullptr && found->offset < at) {
        found = found->next;
    }
    PageBreak* justBefore = found != nullptr ? found->previous : lastBreak_;
    // A new marker line where the line before would take it in (an open
    // comment, a backslash at its end) changes the program: refuse it, as the
    // window does. A marker line already in the file that comes back is no
    // new line.
    const bool reusesLine =
        (found != nullptr && found->offset == at && found->length > 0) ||
        (justBefore != nullptr && justBefore != firstBreak_ && justBefore->kind == kSoftBreak &&
         justBefore->length > 0 && justBefore->offset + justBefore->length == at);
    if (!reusesLine && record > 0 && static_cast<int>(record) <= RecordCount()) {
        const LineRecord& before = *Record(static_cast<int>(record) - 1);
        ReadLine(before, at - before.ByteCount());
        if (!MarkerAllowedAfterCurrent()) {
            SeekDisplayLine(noted);
            return 0;
        }
    }
    ZEditHistory* history = context_.editHistory;
    if (history != nullptr) {
        history->BeginRecord(EditRecord::kInsert, noted, 0, nullptr);
    }
    PageBreak* taken = nullptr;
    if ((found == nullptr || found->offset != at) && justBefore != nullptr &&
        justBefore != firstBreak_ && justBefore->kind == kSoftBreak && justBefore->length > 0 &&
        justBefore->offset + justBefore->length == at) {
        // The deleted marker line right before this line comes back (Undo of a
        // delete), so that the file keeps its own marker line.
        taken = justBefore;
        SetKindAndTitle(*taken, kind, title);
    } else if (found == nullptr || found->offset != at) {
        taken = NewBreak(at);
        if (taken != nullptr) {
            SetKindAndTitle(*taken, kind, title);
            PlaceNewBreak(*taken);
            PageBreak* before = firstBreak_->next;
            while (before != nullptr && before->offset < taken->offset) {
                before = before->next;
            }
            LinkBefore(taken, before);
        }
    } else {
        taken = found;
        PageBreak* previous = found->previous;
        if (found->kind != kSoftBreak && previous != nullptr && previous != firstBreak_ &&
            previous->kind == kSoftBreak && noted > 0) {
            // A deleted marker just before this page comes back rather than a
            // second break at the same place.
            SeekDisplayLine(noted - 1);
            std::int32_t textEnd = pages_.CurrentOffset();
            const int state = pages_.LineState();
            const LineRecord* r = Record(static_cast<int>(pages_.CurrentRecord()));
            if ((state == PageModel::kTextLine || state == PageModel::kBlankLine) && r != nullptr) {
                textEnd += r->ByteCount();
            }
            if (previous->offset >= textEnd) {
                taken = previous;
            }
        }
        SetKindAndTitle(*taken, kind, title);
    }
    Repaginate();
    uint32_t result = taken != nullptr ? DisplayLineOfBreak(taken) : kNoDisplayLine;
    if (result == kNoDisplayLine) {
        result = noted;
    }
    if (history != nullptr) {
        history->EndRecord(result, taken != nullptr ? taken->kind : 0,
                           taken != nullptr ? taken->title : nullptr);
    }
    SeekDisplayLine(result);
    return static_cast<int>(result) - static_cast<int>(noted);
}

int ZSourceFile::UpdateAtCursor(int kind, const char* title) {
    const Page* page = pages_.CurrentPage();
    const uint32_t line = CurrentDisplayLine();
    if (page == nullptr || line >= TotalDisplayLines() || kind < kHardBreak ||
        kind > kGroupTopicBreak) {
        return 0;
    }
    // The break of the cursor's page; a soft page has none to change.
    PageBreak* node = const_cast<PageBreak*>(page->pageBreak);
    if (node == nullptr || node == firstBreak_ || node->kind == kSoftBreak) {
        return 0;
    }
    const uint32_t pageLine = line - pages_.LineWithinPage();
    ZEditHistory* history = context_.editHistory;
    if (history != nullptr) {
        history->BeginRecord(EditRecord::kUpdate, pageLine, node->kind, node->title);
    }
    SetKindAndTitle(*node, kind, title);
    Repaginate();
    uint32_t after = DisplayLineOfBreak(node);
    if (after == kNoDisplayLine) {
        after = pageLine;
    }
    if (history != nullptr) {
        history->EndRecord(after, node->kind, node->title);
    }
    SeekDisplayLine(after);
    return static_cast<int>(after) - static_cast<int>(pageLine);
}

uint32_t ZSourceFile::RemovePageBreakFor(uint32_t target) {
    const Page* page = pages_.CurrentPage();
    const uint32_t line = CurrentDisplayLine();
    if (page == nullptr || line >= TotalDisplayLines()) {
        return target;
    }
    PageBreak* node = const_cast<PageBreak*>(page->pageBreak);
    if (node == nullptr || node == firstBreak_ || node->kind == kSoftBreak) {
        return target;
    }
    const uint32_t pageLine = line - pages_.LineWithinPage();

    // Where a display line is, in terms that survive the new layout: the
    // break that starts its page, or its record.
    struct Position {
        const PageBreak* startsPage = nullptr;
        uint32_t record = 0;
        bool valid = false;
    };
    auto remember = [&](uint32_t n) {
        Position where;
        if (SeekDisplayLine(n) == kNoDisplayLine) {
            return where;
        }
        where.valid = true;
        const Page* p = pages_.CurrentPage();
        if (pages_.LineState() == PageModel::kPageBreakLine && p != nullptr &&
            p->pageBreak != nullptr && p->pageBreak != node) {
            where.startsPage = p->pageBreak;
        } else {
            where.record = pages_.CurrentRecord();
        }
        return where;
    };
    const Position targetAt = remember(target);
    const Position afterAt = remember(pageLine + 1);

    ZEditHistory* history = context_.editHistory;
    if (history != nullptr) {
        history->BeginRecord(EditRecord::kDelete, pageLine, node->kind, node->title);
    }
    if (node->length == 0) {
        Unlink(node); // never in the file: no trace is left
    } else {
        // Its marker line goes when the edits are saved.
        node->kind = kSoftBreak;
        node->title = nullptr;
        node->titleLength = 0;
        node->signature[0] = node->signature[1] = 0;
        node->signature[2] = 3;
        node->flags |= PageBreak::kMustWrite;
    }
    Repaginate();

    auto locate = [&](const Position& where, uint32_t fallback) -> uint32_t {
        if (!where.valid) {
            return fallback;
        }
        if (where.startsPage != nullptr) {
            uint32_t n = DisplayLineOfBreak(where.startsPage);
            return n == kNoDisplayLine ? fallback : n;
        }
        // The first display line at or after the record.
        uint32_t start = 0;
        const Page* p = pages_.Pages().First();
        const Page* holder = nullptr;
        uint32_t holderStart = 0;
        for (; p != nullptr; p = p->next) {
            if (p->firstOffset >= 0 && p->firstRecord <= where.record) {
                holder = p;
                holderStart = start;
            }
            start += p->lines + 1;
        }
        if (holder == nullptr) {
            return fallback;
        }
        for (uint32_t n = holderStart + 1; n <= holderStart + holder->lines; ++n) {
            SeekDisplayLine(n);
            if (pages_.CurrentRecord() >= where.record) {
                return n;
            }
        }
        return holderStart + holder->lines + 1 < TotalDisplayLines()
                   ? holderStart + holder->lines + 1
                   : holderStart;
    };
    const uint32_t newTarget = locate(targetAt, pageLine);
    const uint32_t newAfter = locate(afterAt, pageLine);
    if (history != nullptr) {
        history->EndRecord(newAfter, 0, nullptr);
    }
    SeekDisplayLine(newTarget);
    return newTarget;
}

int ZSourceFile::DeleteAtCursor() {
    const uint32_t line = CurrentDisplayLine();
    if (pages_.CurrentPage() == nullptr || line >= TotalDisplayLines()) {
        return 0;
    }
    const uint32_t target = line - pages_.LineWithinPage() + 1;
    return static_cast<int>(RemovePageBreakFor(target)) - static_cast<int>(target);
}

int ZSourceFile::InsertPageBreak(uint32_t line, int kind, const char* title) {
    SeekDisplayLine(line);
    return InsertAtCursor(kind, title);
}

int ZSourceFile::UpdatePageBreak(uint32_t line, int kind, const char* title) {
    SeekDisplayLine(line);
    return UpdateAtCursor(kind, title);
}

int ZSourceFile::DeletePageBreak(uint32_t line) {
    SeekDisplayLine(line);
    return DeleteAtCursor();
}

bool ZSourceFile::HasPendingEdits() const {
    return editsPending_ || (context_.editHistory != nullptr && context_.editHistory->CanUndo());
}

int ZSourceFile::SaveEdits() {
    SourceIO& io = context_.sourceIO;
    ZEditHistory* history = context_.editHistory;
    // Edits a failed save left in memory are written at the next save, even
    // though the history that held them has been cleared since.
    const bool edited = (history != nullptr && history->CanUndo()) || editsPending_;
    if (history != nullptr) {
        history->Clear();
    }
    if (!edited) {
        io.CloseInput();
        return 0;
    }
    auto report = [&](int id, std::string_view second = {}) {
        if (context_.prompts != nullptr && IsMessageId(id)) {
            context_.prompts->Notify(MessageOf(id), Name(), second);
        }
    };
    const Scanner* scanner = GetScanner();
    if (!CanUpdate() || !DirectoryWritable() || scanner == nullptr || firstBreak_ == nullptr) {
        io.CloseInput();
        report(Id(MessageId::NotUpdatable));
        return Id(MessageId::NotUpdatable);
    }

    int result = io.BeginRewrite(Path(), paginatedIdentity_);
    if (result == 0) {
        const std::int64_t size = io.RewriteInputSize();
        std::int64_t consumed = 0;
        char marker[Scanner::kMaxMarkerLength];
        // The file's first node stands for the first page; it is never written.
        for (const PageBreak* b = firstBreak_->next; b != nullptr; b = b->next) {
            if ((b->flags & PageBreak::kMustWrite) == 0 || b->offset < consumed) {
                continue;
            }
            io.CopyThrough(b->offset - consumed);
            io.SkipInput(b->length);
            consumed = static_cast<std::int64_t>(b->offset) + b->length;
            int length = scanner->formatMarker(marker, *b);
            io.WriteOutput(marker, static_cast<std::size_t>(length < 0 ? 0 : length));
        }
        // A changed marker on an unterminated last line counted two line-end
        // bytes the file does not have: then nothing is left to copy.
        if (consumed < size) {
            io.CopyThrough(size - consumed);
        }
        result = io.FinishRewrite();
    }
    if (result != 0) {
        report(result, io.RewriteKeptCopy());
        // Unless the file on disk is no longer the one paginated (another
        // program changed it, or the failure came after the new text was in
        // place), the source is as it was and the edits stay in memory.
        struct stat st {};
        const bool changed = result == Id(MessageId::ChangedMeanwhile) ||
                             (paginatedIdentity_.valid && ::stat(Path().c_str(), &st) == 0 &&
                              !(FileIdentity::Of(st) == paginatedIdentity_));
        if (!changed) {
            editsPending_ = true;
            return result;
        }
    } else {
        if (!io.RewriteRemovedSpares().empty())
            report(Id(MessageId::SparesRemoved), io.RewriteRemovedSpares());
        if (!io.RewriteHeldSpares().empty())
            report(Id(MessageId::SpareHeld), io.RewriteHeldSpares());
        // Found as a directory search would: a hidden or non-regular file has no time.
        struct stat st {};
        modificationTime_ = 0;
        if (::stat(Path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && !Name().empty() &&
            Name()[0] != '.') {
            modificationTime_ = static_cast<std::uint32_t>(st.st_mtime);
        }
    }
    // The file on disk is what counts now (the new text, or another program's).
    editsPending_ = false;
    ResetStatus();
    Paginate();
    if (PaginationStatus().IsMessage()) {
        report(Id(PaginationStatus().Message()));
    }
    io.CloseInput();
    SeekDisplayLine(0);
    return result;
}

} // namespace marlinde
