#include "engine/ZSourceFile.h"

#include "app/MessageId.h"
#include "app/UserPrompts.h"
#include "engine/LineHash.h"
#include "engine/PaginationContext.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace marlinde {

namespace {

constexpr int kMaxTitleBytes = 255;

// The directory path in upper case, cut to what a title can hold (never
// inside a UTF-8 sequence).
std::string UpperCaseTitle(const std::string& path) {
    std::string title = path;
    if (title.size() > kMaxTitleBytes) {
        std::size_t cut = kMaxTitleBytes;
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        title.resize(cut);
    }
    for (char& c : title) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return title;
}

// The files of a directory are made one after the other: each shares the
// path of the one made before it on this thread when it is the same.
std::shared_ptr<const std::string> SharedDirectory(std::string path) {
    thread_local std::weak_ptr<const std::string> last;
    if (std::shared_ptr<const std::string> shared = last.lock(); shared && *shared == path) {
        return shared;
    }
    auto made = std::make_shared<const std::string>(std::move(path));
    last = made;
    return made;
}

} // namespace

ZSourceFile::ZSourceFile(PaginationContext& context, std::string directory, std::string name,
                         const ExtensionAttributes& attributes)
    : context_(context), directory_(SharedDirectory(std::move(directory))), name_(std::move(name)),
      attributes_(attributes), recordPool_(context.blocks), nodePool_(context.blocks) {}

ZSourceFile::~ZSourceFile() {
    if (FileDisplayLink* view = std::exchange(view_, nullptr)) {
        view->SourceFileDestroyed();
    }
    scanner_.reset();
    ResetPageModel();
    context_.blocks.FreePiece(std::exchange(scanTail_, nullptr));
}

std::string ZSourceFile::Path() const {
    const std::string& directory = *directory_;
    if (directory.empty()) {
        return name_;
    }
    if (directory.back() == '/') {
        return directory + name_;
    }
    return directory + "/" + name_;
}

const std::string& ZSourceFile::AlternateInputPath() const {
    static const std::string none;
    return alternatePath_ ? *alternatePath_ : none;
}

void ZSourceFile::SetAlternateInputPath(std::string path) {
    if (path.empty()) {
        alternatePath_.reset();
    } else {
        alternatePath_ = std::make_unique<std::string>(std::move(path));
    }
}

LineRecord* ZSourceFile::AppendRecordBlock() {
    if (recordsSettled_) { // the last block was trimmed: a scan starts a fresh set
        outOfMemory_ = true;
        return nullptr;
    }
    // A whole block's worth at once; its records are handed out one by one.
    void* p = recordPool_.Allocate(kRecordsPerBlock * sizeof(LineRecord), alignof(LineRecord));
    if (p == nullptr) {
        outOfMemory_ = true;
        return nullptr;
    }
    auto* block = static_cast<LineRecord*>(p);
    if (!recordBlocks_.push_back(block)) {
        outOfMemory_ = true;
        return nullptr;
    }
    recordNext_ = block + 1;
    recordEnd_ = block + kRecordsPerBlock;
    ++recordCount_;
    return block;
}

PageBreak* ZSourceFile::AppendBreak(std::int32_t offset, int kind, std::string_view title,
                                    int length) {
    auto* node = static_cast<PageBreak*>(nodePool_.Allocate(sizeof(PageBreak)));
    if (node == nullptr) {
        outOfMemory_ = true;
        return nullptr;
    }
    if (title.size() > kMaxTitleBytes) {
        title = title.substr(0, kMaxTitleBytes);
    }
    node->offset = offset;
    node->kind = static_cast<std::uint8_t>(kind);
    node->length = static_cast<std::uint8_t>(length);
    node->owner = this;
    if (!title.empty()) {
        char* copy = static_cast<char*>(nodePool_.Allocate(title.size() + 1, 1));
        if (copy == nullptr) {
            outOfMemory_ = true;
            return nullptr;
        }
        std::memcpy(copy, title.data(), title.size());
        node->title = copy;
        node->titleLength = static_cast<std::uint8_t>(title.size());
        LineHash hash = HashTitle(context_.scanState.hashIndex, title);
        node->signature[0] = hash.bytes[0];
        node->signature[1] = hash.bytes[1];
        node->signature[2] = 7;
    } else {
        node->signature[2] = 3;
    }
    node->signature[3] = static_cast<std::uint8_t>(length);
    node->previous = lastBreak_;
    if (lastBreak_ != nullptr) {
        lastBreak_->next = node;
    } else {
        firstBreak_ = node;
    }
    lastBreak_ = node;
    return node;
}

void ZSourceFile::PrepareScan() {
    status_ = PaginationResult::Paginated;
    editsPending_ = false; // the breaks are read from the file again
    ResetPageModel();
    scanner_.reset(); // its title cache points into the node pool
    scannerDue_ = false;
    firstBreak_ = lastBreak_ = nullptr;
    recordPool_.Clear();
    nodePool_.Clear();
    context_.blocks.FreePiece(std::exchange(scanTail_, nullptr));
    recordsSettled_ = false;
    recordBlocks_.clear();
    recordCount_ = 0;
    recordNext_ = recordEnd_ = nullptr;
    lineCount_ = 0;
    outOfMemory_ = false;
    paginationTime_ = 0;
    lastReadAddress_ = 0;
    AppendBreak(-1, kTopicBreak, UpperCaseTitle(*directory_), 0);
    context_.scanState.Clear();
    scanner_ = MakeScanner(attributes_.formatKind(), *this, context_.scanState);
}

Scanner* ZSourceFile::GetScanner() const {
    if (scanner_ == nullptr && scannerDue_) {
        // Made as the scan made it: from the file's attributes, which change
        // only with a new pagination.
        scanner_ = MakeScanner(attributes_.formatKind(), const_cast<ZSourceFile&>(*this),
                               context_.scanState);
    }
    return scanner_.get();
}

void ZSourceFile::ReleaseScanner() {
    if (scanner_ == nullptr || scanner_->HoldsFileState()) {
        return;
    }
    const Scanner& s = *scanner_;
    facts_.codeLines = s.CodeLines();
    facts_.commentLines = s.CommentLines();
    facts_.lineWidth = static_cast<std::uint16_t>(s.LineWidth());
    facts_.linesPerPage = static_cast<std::uint16_t>(s.LinesPerPage());
    facts_.suppressesHeader = s.suppressesHeader();
    facts_.keepsInitialBlanks = s.keepsInitialBlanks();
    scanner_.reset();
    scannerDue_ = true;
}

int ZSourceFile::LoadText() {
    return context_.sourceIO.OpenInput(alternatePath_ ? *alternatePath_ : Path());
}

int ZSourceFile::LoadDisplayText() {
    const PaginationBusy busy(context_);
    if (!busy.entered())
        return kTextBusy;
    SourceIO& io = context_.sourceIO;
    const bool held = io.ReadLockHeld();
    const int error = LoadText();
    if (!held)
        io.DropReadLock();
    return error;
}

void ZSourceFile::Paginate() {
    if (!status_.Paginated()) {
        return;
    }
    auto started = std::chrono::steady_clock::now();
    for (;;) {
        {
            PaginationBusy busy(context_);
            if (!busy.entered()) {
                status_ = PaginationResult::Busy;
                return;
            }
            PrepareScan();
            if (attributes_.category() == 8) {
                status_ = PaginationResult::Cancelled;
                return;
            }
            int open = LoadText();
            if (open != 0) {
                status_ = MessageOf(open);
                return;
            }
            paginatedIdentity_ = context_.sourceIO.InputIdentity();
            ReadAndScan();
            context_.sourceIO.ReleaseBuffer();
            if (status_ == PaginationResult::FoundBinary) {
                // The question waits for the user; the reader is not kept
                // open on this file meanwhile.
                context_.sourceIO.CloseInput();
            }
        }
        // Asked with the reader and the scan state free: whatever runs while
        // the question is open (another window paginating or painting) may
        // use them.
        if (status_ == PaginationResult::FoundBinary) {
            status_ = AskAboutBinary();
        }
        if (status_ == PaginationResult::RetryAsPrecis) {
            continue;
        }
        if (!status_.Paginated()) {
            return;
        }
        break;
    }
    BuildPageModel();
    ReleaseScanner();
    auto elapsed = std::chrono::steady_clock::now() - started;
    paginationTime_ = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

PaginationOutcome ZSourceFile::AskAboutBinary() {
    // The precis text holds no NUL; a NUL there means it cannot be shown at all.
    if (attributes_.formatKind() == ExtensionAttributes::kPrecis || context_.prompts == nullptr) {
        return PaginationResult::DeclinedBinary;
    }
    switch (context_.prompts->Ask(MessageId::BinaryQuestion, PromptButtons::YesNoCancel,
                                  PromptIcon::Exclamation, name_)) {
    case PromptAnswer::Yes:
        attributes_.setFormatKind(ExtensionAttributes::kPrecis);
        return PaginationResult::RetryAsPrecis;
    case PromptAnswer::No:
        return PaginationResult::DeclinedBinary;
    default:
        return PaginationResult::Cancelled;
    }
}

void ZSourceFile::ReadAndScan() {
    SourceIO& io = context_.sourceIO;
    ScanState& state = context_.scanState;
    Scanner& scanner = *scanner_;
    scanner.SetScanning(true);
    scanner.beginScan();
    if (scanner.BeginStatus() != 0) {
        status_ = MessageOf(scanner.BeginStatus());
        scanner.SetScanning(false);
        return;
    }
    std::int64_t remaining = io.InputSize();
    if (remaining <= 0) {
        status_ = MessageId::EmptyFile;
        scanner.SetScanning(false);
        return;
    }
    char* buffer = io.ReadBuffer();
    std::int64_t position = 0;
    long lines = 0;
    long nonBlank = 0;
    while (remaining > 0) {
        int n =
            static_cast<int>(remaining < SourceIO::kChunkSize ? remaining : SourceIO::kChunkSize);
        int got = io.Read(buffer, n, position);
        if (got < 0) {
            status_ = MessageId::HardIoError;
            break;
        }
        if (got < n) {
            n = got; // the file shrank while being read: scan what is there
            remaining = n;
        }
        if (n == 0) {
            break;
        }
        bool last = remaining == n;
        int lineEnd = 0;
        buffer[n] = '\0';
        if (!scanner.acceptsBinary()) {
            if (std::memchr(buffer, 0, static_cast<std::size_t>(n)) != nullptr) {
                status_ = PaginationResult::FoundBinary;
                break;
            }
            if (!last) {
                const char* lf =
                    static_cast<const char*>(memrchr(buffer, '\n', static_cast<std::size_t>(n)));
                if (lf != nullptr) {
                    n = static_cast<int>(lf - buffer) + 1;
                    buffer[n] = '\0';
                } else {
                    buffer[n] = '\1'; // the line goes on in the next chunk
                    scanner.SetChunkEnd(buffer + n);
                }
            } else if (buffer[n - 1] != '\n') {
                buffer[n] = '\r';
                buffer[n + 1] = '\n';
                buffer[n + 2] = '\0';
                lineEnd = 2;
            }
        }
        state.chunkLines = state.chunkNonBlankLines = state.chunkBytes = 0;
        int idleLines = 0;
        if (buffer[n] != '\1') {
            scanner.SetChunkEnd(nullptr);
        }
        // The line end added to an unterminated last line is scanned too,
        // even when the byte bound splits it off its line.
        while (state.chunkBytes < n + lineEnd) {
            int before = state.chunkBytes;
            int linesBefore = state.chunkLines;
            scanner.scanLine(buffer + state.chunkBytes);
            // Nothing taken: never loop on the same bytes. Only the dump stores
            // lines of no bytes (a break, a heading, a blank line), a few in a row.
            bool idle = state.chunkBytes == before;
            idleLines = idle ? idleLines + 1 : 0;
            if ((idle && (state.chunkLines == linesBefore || idleLines > 4)) || outOfMemory_) {
                break;
            }
        }
        lines += state.chunkLines;
        nonBlank += state.chunkNonBlankLines;
        if (outOfMemory_) {
            status_ = MessageId::ReasonUnknown;
            break;
        }
        position += n;
        remaining -= n;
        if (lines > kMaxLines) {
            break; // no need to read the rest of a file that is too long anyway
        }
    }
    if (status_.Paginated()) {
        if (lines > kMaxLines) {
            status_ = MessageId::TooManyLines;
        } else if (nonBlank == 0) {
            status_ = MessageId::NoNonBlankLines;
        }
    }
    scanner.SetScanning(false);
    scanner.SetChunkEnd(nullptr);
    std::memset(state.line, 0, sizeof state.line); // the last line scanned goes too
    state.length = 0;
    if (status_.Paginated()) {
        SettleScanStorage();
    }
}

void ZSourceFile::SettleScanStorage() {
    recordsSettled_ = true;
    recordNext_ = recordEnd_ = nullptr;
    // The records of a last block they leave part empty move, with the page
    // breaks, into one piece sized to them; full blocks stay where they are.
    std::size_t tailRecords = 0;
    if (!recordBlocks_.empty()) {
        tailRecords = static_cast<std::size_t>(
            recordCount_ - static_cast<int>(recordBlocks_.size() - 1) * kRecordsPerBlock);
        if (tailRecords == kRecordsPerBlock) {
            tailRecords = 0;
        }
    }
    // Nothing holds a break yet (the pages are laid out after this), so the
    // list can move: nodes first, then their titles.
    std::size_t nodes = 0;
    std::size_t titleBytes = 0;
    for (const PageBreak* b = firstBreak_; b != nullptr; b = b->next) {
        ++nodes;
        if (b->title != nullptr) {
            titleBytes += std::size_t{b->titleLength} + 1;
        }
    }
    const std::size_t recordBytes = (tailRecords * sizeof(LineRecord) + alignof(PageBreak) - 1) /
                                    alignof(PageBreak) * alignof(PageBreak);
    const std::size_t bytes = recordBytes + nodes * sizeof(PageBreak) + titleBytes;
    if (bytes == 0) {
        return;
    }
    char* const tail = static_cast<char*>(context_.blocks.AllocatePiece(bytes));
    if (tail == nullptr) {
        return; // the blocks stay as they are: only the room is not won
    }
    if (tailRecords > 0) {
        std::memcpy(tail, recordBlocks_.back(), tailRecords * sizeof(LineRecord));
        recordBlocks_.back() = reinterpret_cast<LineRecord*>(tail);
        recordPool_.ReleaseLast();
    }
    if (nodes > 0) {
        auto* moved = reinterpret_cast<PageBreak*>(tail + recordBytes);
        char* titles = reinterpret_cast<char*>(moved + nodes);
        std::size_t i = 0;
        for (const PageBreak* b = firstBreak_; b != nullptr; b = b->next, ++i) {
            PageBreak& node = *new (&moved[i]) PageBreak(*b);
            node.previous = i == 0 ? nullptr : &moved[i - 1];
            node.next = i + 1 == nodes ? nullptr : &moved[i + 1];
            if (b->title != nullptr) {
                std::memcpy(titles, b->title, b->titleLength);
                titles[b->titleLength] = '\0';
                node.title = titles;
                titles += std::size_t{b->titleLength} + 1;
            }
        }
        firstBreak_ = &moved[0];
        lastBreak_ = &moved[nodes - 1];
        nodePool_.Clear();
    }
    scanTail_ = tail;
}

uint32_t ZSourceFile::ReadDisplayLine(uint32_t n, DisplayLine& line) {
    const PaginationBusy busy(context_);
    if (!busy.entered())
        return kDisplayBusy;
    return pages_.ReadDisplayLine(PageInput(), n, line);
}

int ZSourceFile::ReadLine(const LineRecord& record, std::int32_t offset) {
    ScanState& state = context_.scanState;
    SourceIO& io = context_.sourceIO;
    lastReadAddress_ = reinterpret_cast<std::uintptr_t>(&record);
    lastReadKind_ = record.Kind();
    lastReadOffset_ = offset;
    char bytes[ScanState::kMaxLineBytes + 32] =
        {}; // room for the scanners' reads of 17 bytes past the end
    int result = 0;
    int got = 0;
    std::string path = alternatePath_ ? *alternatePath_ : Path();
    if (!io.InputOpen() || io.InputName() != path) {
        result = io.OpenInput(path);
        io.DropReadLock(); // display reads hold no lock
    }
    if (result == 0 && offset >= 0) {
        got = io.Read(bytes, record.ByteCount(), offset);
        if (got < 0) {
            got = 0;
            result = Id(MessageId::HardIoError);
        }
    }
    bytes[got] = '\0';
    bytes[got + 1] = '\0';
    LineKind kind = record.Kind();
    state.commentState =
        kind == LineKind::LineComment ? 1 : (kind == LineKind::BlockComment ? 2 : 0);
    Scanner* scanner = GetScanner();
    if (scanner != nullptr && scanner->CommentsEndWithLine() && !record.ContinuesSplitLine()) {
        state.commentState = 0;
    }
    state.quoteState = record.QuoteAtStart();
    state.continuationFlag = false;
    // What a scanner may need to rebuild a line: where it is (Fortran's form),
    // its kind and its bytes (the dump's headings and data lines).
    state.lineOffset = offset;
    state.kind = kind;
    state.bytesConsumed = got;
    state.scannerState = 0;
    if (scanner == nullptr) {
        state.line[0] = state.line[1] = '\0';
        state.length = 0;
        return result;
    }
    scanner->scanLine(bytes);
    int inset = record.Inset();
    if (inset >= 1 && inset <= 29) {
        int shift = scanner->LineWidth() - inset;
        if (state.columns + shift > 255) {
            shift = 255 - state.columns; // the shown line stays within 255 characters
        }
        if (shift > 0) {
            std::memmove(state.line + shift, state.line,
                         static_cast<std::size_t>(state.length) + 2);
            std::memset(state.line, ' ', static_cast<std::size_t>(shift));
            state.length += shift;
            state.columns += shift;
            state.expandedLength = state.length + 1;
        }
    }
    return result;
}

// These two follow the directory's writability, which may change after the scan.
bool ZSourceFile::CanUpdate() const {
    const Scanner* scanner = GetScanner();
    return scanner != nullptr && scanner->canUpdate();
}
bool ZSourceFile::IsEditable() const {
    const Scanner* scanner = GetScanner();
    return scanner != nullptr && scanner->isEditable();
}
std::string ZSourceFile::PrintName() const {
    const Scanner* scanner = GetScanner();
    return scanner != nullptr ? scanner->printName() : attributes_.displayName();
}
bool ZSourceFile::SuppressesHeader() const {
    return scanner_ != nullptr ? scanner_->suppressesHeader()
                               : scannerDue_ && facts_.suppressesHeader;
}
bool ZSourceFile::KeepsInitialBlanks() const {
    return scanner_ != nullptr ? scanner_->keepsInitialBlanks()
                               : scannerDue_ && facts_.keepsInitialBlanks;
}
int ZSourceFile::LineWidth() const {
    return scanner_ != nullptr ? scanner_->LineWidth()
                               : (scannerDue_ ? facts_.lineWidth : attributes_.lineWidth());
}
int ZSourceFile::LinesPerPage() const {
    return scanner_ != nullptr ? scanner_->LinesPerPage()
                               : (scannerDue_ ? facts_.linesPerPage : attributes_.linesPerPage());
}
int ZSourceFile::ValidateTitle(const char* text, int length, int& errorPosition) const {
    errorPosition = 0;
    const Scanner* scanner = GetScanner();
    if (scanner == nullptr) {
        return 0;
    }
    if (int result = scanner->validateTitle(text, length, errorPosition); result != 0) {
        return result;
    }
    // The marker line must fit in one text line, or it is split when the file
    // is read again and no longer is a marker (a title in UTF-8 has more bytes
    // than characters).
    const int room =
        ScanState::kMaxLineBytes -
        static_cast<int>(scanner->markerLeader().size() + scanner->markerTrailer().size()) -
        4; // two spaces, CR LF
    if (length > room) {
        // The caret goes to the first character that no longer fits.
        int characters = 0;
        for (int i = 0; i < length;) {
            int end = i + 1;
            while (end < length && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
                ++end;
            }
            if (end > room) {
                break;
            }
            ++characters;
            i = end;
        }
        errorPosition = characters;
        return Id(MessageId::TitleTooLong);
    }
    return 0;
}
bool ZSourceFile::MarkerAllowedAfterCurrent() {
    Scanner* scanner = GetScanner();
    if (scanner == nullptr) {
        return true;
    }
    if (!scanner->MarkerAllowedAfterCurrent()) {
        return false;
    }
    // A blank or marker line leaves the comment state as the line before it
    // did, which its record cannot tell (a blank line inside a block comment
    // is read back outside): ask that line, or a marker would close the comment.
    if (lastReadAddress_ == 0 || scanner->CommentsEndWithLine() ||
        (lastReadKind_ != LineKind::Blank && lastReadKind_ != LineKind::Marker)) {
        return true;
    }
    const std::uintptr_t at = lastReadAddress_;
    const LineKind currentKind = lastReadKind_;
    int index = -1;
    for (std::size_t b = 0; b < recordBlocks_.size() && index < 0; ++b) {
        auto start = reinterpret_cast<std::uintptr_t>(recordBlocks_[b]);
        if (at >= start && at < start + kRecordsPerBlock * sizeof(LineRecord)) {
            index = static_cast<int>(b) * kRecordsPerBlock +
                    static_cast<int>((at - start) / sizeof(LineRecord));
        }
    }
    const std::int32_t currentOffset = lastReadOffset_;
    std::int32_t offset = currentOffset;
    for (int i = index - 1; i >= 0 && i < recordCount_; --i) {
        const LineRecord& before = *Record(i);
        offset -= before.ByteCount();
        if (before.Kind() == LineKind::Blank || before.Kind() == LineKind::Marker) {
            continue;
        }
        // Keep the current line's rescan for the caller.
        auto saved = std::make_unique<ScanState>(context_.scanState);
        ReadLine(before, offset);
        bool allowed = scanner->CommentAllowsMarkerAfterCurrent();
        context_.scanState = *saved;
        lastReadAddress_ = at;
        lastReadKind_ = currentKind;
        lastReadOffset_ = currentOffset;
        return allowed;
    }
    return true;
}
int ZSourceFile::CodeLines() const {
    // A scanner made again for display counts nothing.
    return scannerDue_ ? facts_.codeLines : (scanner_ != nullptr ? scanner_->CodeLines() : 0);
}
int ZSourceFile::CommentLines() const {
    return scannerDue_ ? facts_.commentLines : (scanner_ != nullptr ? scanner_->CommentLines() : 0);
}

std::string ZSourceFile::Describe(unsigned lineWidth, unsigned linesPerPage,
                                  unsigned tabSetting) const {
    std::string name = PrintName();
    char text[128];
    std::snprintf(text, sizeof text, "%ux%u %s, tab %u.", lineWidth, linesPerPage, name.c_str(),
                  tabSetting);
    return text;
}

} // namespace marlinde
