/*
 * Lays out and draws paginated files on one device as a single document spanning several files.
 * The free PrintFile drives a job: it runs the member PrintFile, which computes the layout and
 * prints each due page, and then decides whether the job lives on, ends or is aborted. The
 * document starts with the first page and finishes when the page count announced to the
 * constructor is reached. The count of pages started is shared by progress, bookmarks, links and
 * that ending. Failures travel up as PrintOutcome values, and only the free function reports them
 * to the user.
 */
#include "print/ZPrintJob.h"

#include "app/UserPrompts.h"
#include "engine/PageBreak.h"
#include "engine/PageModel.h"
#include "engine/PageNumber.h"
#include "print/PrintProgress.h"
#include "print/PrintSource.h"
#include "print/PrintText.h"
#include "print/PrinterSource.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace marlinde {

namespace {

constexpr unsigned kNoLine = kNoDisplayLine;
// A display line is a handful of segments; this only stops a runaway source.
constexpr int kMaxSegments = 4096;
// Waiting events handled by one call of the abort procedure, at most.
constexpr int kMaxEventsPerCheck = 10000;

// Saturates instead of wrapping, so odd profile values give a far-off coordinate, not an undefined
// one.
int ClampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A failure as the device or the printer source gives it: 0 or a message id.
PrintOutcome FailureOf(int status) {
    return status == 0 ? PrintOutcome() : PrintOutcome(MessageOf(status));
}

// With "File", "A.C", 2 and 5 this gives "File A.C, number 2 of 5."
std::string CountLine(const char* what, const std::string& name, unsigned n, unsigned of) {
    return std::string(what) + " " + name + ", number " + std::to_string(n) + " of " +
           std::to_string(of) + ".";
}

} // namespace

// A constructor cannot return a failure, so it is kept in printerError_ and handed back by each
// PrintFile call. Without a printer error the device is set, which the other methods rely on.
ZPrintJob::ZPrintJob(PrintSetup setup, unsigned fileCount, unsigned pageCount)
    : setup_(std::move(setup)), fileCount_(fileCount), pageCount_(pageCount) {
    printerError_ = setup_.printer != nullptr
                        ? FailureOf(setup_.printer->PrinterDeviceContext(device_))
                        : MessageId::NoPrinterDevice;
    // A source may report success and still hand over no device; that counts as a failure too.
    if (printerError_.Printed() && !device_)
        printerError_ = MessageId::NoPrinterDevice;
    if (!printerError_.Printed()) {
        device_.reset();
        return;
    }
    // Fonts are scaled to this device once and reused for all files of the job.
    header_ = CreateScaledFont(setup_.fonts.header, *device_);
    footer_ = CreateScaledFont(setup_.fonts.footer, *device_);
    text_ = CreateScaledFont(setup_.fonts.text, *device_);
    comment_ = CreateScaledFont(setup_.fonts.comment, *device_);
    bold_ = CreateScaledFont(setup_.fonts.bold, *device_);
}

// The progress display is closed even when a run stops early. documentOpen_ is already false after
// an abort or a regular end, so the document is not ended twice.
ZPrintJob::~ZPrintJob() {
    CloseProgress();
    // A caller that drops a job before its last announced page keeps what
    // was printed: the document is finished, not thrown away.
    if (documentOpen_ && device_)
        device_->EndDocument();
}

bool ZPrintJob::userCancelled() const {
    return setup_.progress != nullptr && setup_.progress->Cancelled();
}

// Does nothing when no document is open, so it may be called after any failure.
void ZPrintJob::AbortDocument() {
    if (documentOpen_ && device_)
        device_->AbortDocument();
    documentOpen_ = false;
}

// The file is borrowed for the duration of the call only. A failed page stops the loop, but the
// file is still released below. A file without due pages counts as printed if its layout fits.
PrintOutcome ZPrintJob::PrintFile(PrintSource& file) {
    if (!printerError_.Printed())
        return printerError_;
    ++filesStarted_;
    file_ = &file;
    fileDate_ = FormatFileDate(file.LastWriteTime());
    fileName_ = UpperCase(file.FileName());
    file.SetBeingPrinted(true);
    due_ = file.PagesToPrint();
    // Where this file begins in the document: after 3 pages of earlier files it is 4. Bookmarks
    // and links are counted from it.
    firstDocumentPage_ = pagesStarted_ + 1;
    inGroup_ = false;
    textMissing_ = false;
    // Layout runs for each file, since line width and lines per page differ, and before the first
    // page, so a file that does not fit starts no page.
    PrintOutcome result = Layout();
    if (result.Printed()) {
        for (std::uint32_t page : due_) {
            result = PrintPage(page);
            if (!result.Printed())
                break;
        }
    }
    file.SetBeingPrinted(false);
    file_ = nullptr;
    return result;
}

// Centres the text column and finds the line height. With a width of 4800 pixels, 80 characters of
// 50 pixels take 4000, so the text runs from 400 to 4400. It leaves the system font selected.
PrintOutcome ZPrintJob::Layout() {
    const int width = device_->PrintableWidth();
    const int height = device_->PrintableHeight();

    device_->SelectFont(text_);
    const FontMetrics text = device_->Metrics();
    charWidth_ = std::max(0, text.averageCharWidth);
    const int textHeight = text.cellHeight;

    // Values from a profile may be anything; a line holds at least one
    // character and a page at least one line.
    const int lineWidth = std::max(1, file_ != nullptr ? file_->LineWidth() : 80);
    const long long textWidth = static_cast<long long>(lineWidth) * charWidth_;
    if (textWidth > width)
        return MessageId::LineWiderThanPage;
    textRect_.left = ClampToInt((width - textWidth) / 2);
    textRect_.right = ClampToInt(textRect_.left + textWidth);

    // The page is divided into the text lines plus 4, 3 or 2 spare ones, taking the most spare
    // lines that still leave room for the font. With a height of 6600, 60 lines and a font cell of
    // 105, 64 rows give 103 and 63 give 104, both too low; 62 give 106, which fits.
    const int lpp = std::max(1, file_ != nullptr ? file_->LinesPerPage() : setup_.linesPerPage);
    int extra = 2;
    long long lineHeight = 0;
    for (; extra >= 0; --extra) {
        lineHeight = height / (static_cast<long long>(lpp) + 2 + extra);
        // A line height of 0 would print every row on the same spot.
        if (lineHeight >= textHeight && lineHeight >= 1)
            break;
    }
    if (extra < 0)
        return MessageId::PageTooSmall;
    lineHeight_ = ClampToInt(lineHeight);
    // With no spare line left over, the text starts one line down instead of two.
    textRect_.top = extra > 0 ? 2 * lineHeight_ : lineHeight_;
    textRect_.bottom = textRect_.top + lineHeight_;

    // The footer shares the text's left and right edges but sits on the bottom edge of the
    // printable area, as high as its own font.
    device_->SelectFont(footer_);
    footerRect_.left = textRect_.left;
    footerRect_.right = textRect_.right;
    footerRect_.bottom = height;
    footerRect_.top = height - device_->Metrics().cellHeight;
    device_->SelectSystemFont();
    return PrintResult::Printed;
}

// Returns false when the user cancelled. The flag is looked at only while the display is open,
// because Open clears it and an older cancel must not stop a new run.
bool ZPrintJob::UpdateProgress(std::string_view fileLine, std::string_view pageLine) {
    PrintProgress* progress = setup_.progress;
    if (progress == nullptr)
        return true;
    if (progressOpen_ && progress->Cancelled()) {
        CloseProgress();
        return false;
    }
    if (!progressOpen_) {
        progress->Open();
        progressOpen_ = true;
        // Set together with opening the display, so the device can ask about a cancel while it
        // spools. The callback captures this job, which owns the device.
        device_->SetAbortProcedure([this] { return AbortProcedure(); });
    }
    progress->Show(fileLine, pageLine);
    return true;
}

void ZPrintJob::CloseProgress() {
    if (progressOpen_ && setup_.progress != nullptr)
        setup_.progress->Close();
    progressOpen_ = false;
}

// Returns false to stop printing. It runs waiting events so that a press of Cancel can arrive,
// until none waits, the user cancels or the application quits. The cap keeps a steady stream of
// events from holding up the print.
bool ZPrintJob::AbortProcedure() {
    PrintProgress* progress = setup_.progress;
    if (progress == nullptr)
        return true;
    for (int i = 0; i < kMaxEventsPerCheck && !progress->Cancelled(); ++i) {
        if (!progress->DispatchWaitingEvent())
            break;
        if (progress->Quitting())
            return false;
    }
    return !progress->Cancelled();
}

// Turns a packed page number into a 1-based page of the document, or 0 when this file does not
// print that page. The search needs due_ in ascending order. With due pages 65536, 131072 and
// 131073 and a first document page of 4, page 131072 becomes 5.
int ZPrintJob::DocumentPageOf(std::uint32_t page) const {
    const auto at = std::lower_bound(due_.begin(), due_.end(), page);
    if (at == due_.end() || *at != page)
        return 0;
    return ClampToInt(firstDocumentPage_ + static_cast<long long>(at - due_.begin()));
}

void ZPrintJob::AddBookmarks() {
    // The file at the top, at its first page printed; its topics under it,
    // and the topics after a group topic under that group.
    if (pagesStarted_ == firstDocumentPage_)
        device_->AddBookmark(0, fileName_ + "  " + file_->DisplayName());
    // Other kinds of break, soft ones included, add no bookmark for a topic.
    const int kind = file_->CurrentPageBreakKind();
    if (kind == kGroupTopicBreak) {
        device_->AddBookmark(1, file_->CurrentPageTitle());
        inGroup_ = true;
    } else if (kind == kTopicBreak) {
        device_->AddBookmark(inGroup_ ? 2 : 1, file_->CurrentPageTitle());
    }
}

// Called for the first page of the job only, so later files add their pages to the same document.
PrintOutcome ZPrintJob::StartDocument() {
    // A PDF names the print; the document (the job in a print queue) the
    // first file printed.
    const std::string directory = file_->Directory();
    device_->SetTitle("Marlinde: " + (directory.empty() ? fileName_ : directory) +
                      " \xE2\x80\x94 " + std::to_string(fileCount_) +
                      (fileCount_ == 1 ? " file, " : " files, ") + std::to_string(pageCount_) +
                      (pageCount_ == 1 ? " page" : " pages"));
    if (!device_->StartDocument(fileName_))
        return MessageId::StartDocFailed;
    documentOpen_ = true;
    return PrintResult::Printed;
}

// The count goes up before the page is drawn, except for the first page of the job: it stays 0
// until the document has started, so a cancel or a failed start leaves it at 0.
PrintOutcome ZPrintJob::PrintPage(std::uint32_t page) {
    if (pagesStarted_ != 0)
        ++pagesStarted_;
    pageText_ = FormatPageNumber(PageNumber::FromKey(static_cast<std::int32_t>(page)));
    if (!UpdateProgress(
            CountLine("File", fileName_, filesStarted_, fileCount_),
            CountLine("Page", pageText_, pagesStarted_ != 0 ? pagesStarted_ : 1, pageCount_)))
        return PrintResult::Cancelled;
    if (pagesStarted_ == 0) {
        if (const PrintOutcome started = StartDocument(); !started.Printed())
            return started;
        pagesStarted_ = 1;
    }

    const unsigned first = file_->DisplayLineOfPage(page);
    // 65535 is also a real display line in a long file: it means "none" only
    // when the cursor did not reach the page.
    const bool found = first != kNoLine || file_->CurrentPageNumber() == page;
    // A page that is not found has no lines but is still started and ended, which keeps the page
    // count in step with the announced total.
    const unsigned lines = found ? file_->DisplayLinesOfCurrentPage() : 0;
    if (!device_->StartPage())
        return MessageId::StartPageFailed;
    if (found)
        AddBookmarks();
    for (unsigned row = 0; row < lines; ++row) {
        currentLine_ = first + row;
        file_->SeekDisplayLine(currentLine_);
        PrintLine(static_cast<int>(row));
    }
    PrintFooter();
    if (!device_->EndPage())
        return EndFailure();
    // Cleared before EndDocument, so that neither an abort nor the destructor touches the document
    // again if finishing it fails.
    if (pagesStarted_ == pageCount_) {
        documentOpen_ = false;
        // A document that cannot be finished did not print: say so rather
        // than let the run be recorded as printed.
        if (!device_->EndDocument())
            return EndFailure();
    }
    return PrintResult::Printed;
}

// The device's own reason wins over the general message, when it has one.
PrintOutcome ZPrintJob::EndFailure() const {
    const int reason = device_->failureMessage();
    return reason != 0 ? MessageOf(reason) : MessageId::EndPageFailed;
}

// Expects the cursor to be on the line already. Row 0 is normally the page-break line and becomes
// the header; row 1 is the first line of text.
void ZPrintJob::PrintLine(int row) {
    while (const int error = file_->LoadText()) {
        if (setup_.prompts == nullptr ||
            setup_.prompts->Ask(MessageOf(error), PromptButtons::RetryCancel,
                                PromptIcon::Exclamation,
                                file_->FileName()) != PromptAnswer::Retry) {
            // The line goes out without its text (the page still prints);
            // the caller must not record this file as printed.
            textMissing_ = true;
            break;
        }
    }

    std::string segment;
    const int kind = file_->NextDisplaySegment(segment);
    if (kind == kDrawPageBreak) {
        PrintHeader(segment);
        device_->SelectSystemFont();
        return;
    }
    // The kind of the line picks two fonts, which its segments use in turn, beginning with the
    // first.
    const DeviceFont* first = nullptr;
    const DeviceFont* second = nullptr;
    switch (kind) {
    case kDrawNormal:
        first = &text_;
        second = &comment_;
        break;
    case kDrawComment:
        first = &comment_;
        second = &text_;
        break;
    case kDrawHighlighted:
        first = &bold_;
        second = &comment_;
        break;
    default:
        return; // blank lines and unknown kinds print nothing
    }

    // With a top of 200 and a line height of 100, row 1 is drawn at 200 and row 3 at 400.
    const int y = ClampToInt(textRect_.top + static_cast<long long>(row - 1) * lineHeight_);
    // An index line gets a link over its full width, but only when its target page is among this
    // file's due pages.
    if (const std::uint32_t target = file_->IndexPageNumber(); target != 0)
        if (const int page = DocumentPageOf(target); page != 0)
            device_->AddLink(textRect_.left, y, textRect_.right - textRect_.left, lineHeight_,
                             page);
    // With a left edge of 400 and 50 pixels a character, a first segment of 8 characters puts the
    // second at 800.
    long long column = 0;
    for (int i = 0; i < kMaxSegments && !segment.empty(); ++i) {
        device_->SelectFont(i % 2 == 0 ? *first : *second);
        device_->DrawText(ClampToInt(textRect_.left + charWidth_ * column), y, segment);
        // Columns are grid characters, whatever font the segment used.
        column += static_cast<long long>(GridLength(segment));
        // Cleared so that a source that leaves the string alone ends the loop instead of repeating
        // the last segment.
        segment.clear();
        file_->NextDisplaySegment(segment);
    }
    device_->SelectSystemFont();
}

// The header font must be selected before TextExtent measures the title, which ends at the right
// edge of the text.
void ZPrintJob::PrintHeader(std::string_view title) {
    if (file_->SuppressesHeader())
        return;
    device_->SelectFont(header_);
    // When the page-break line has no source line of its own, the line after it gives the number.
    unsigned line = file_->SourceLineNumber(currentLine_);
    if (line == 0)
        line = file_->SourceLineNumber(currentLine_ + 1);
    std::string left;
    if (line > 1 || (line == 1 && file_->ContentsLines() > 0 && file_->CurrentPageNumber() != 0)) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%05u", line);
        left = buffer;
    } else {
        left = file_->DisplayName();
    }
    device_->DrawText(textRect_.left, 0, left);
    device_->DrawText(textRect_.right - device_->TextExtent(title), 0, title);
}

// Date at the left, page number in the middle, file name at the right. With edges at 400 and 4400,
// a page number 100 pixels wide starts at 2350.
void ZPrintJob::PrintFooter() {
    if (file_->SuppressesHeader())
        return;
    device_->SelectFont(footer_);
    const int y = footerRect_.top;
    device_->DrawText(footerRect_.left, y, fileDate_);
    const int width = footerRect_.right - footerRect_.left;
    device_->DrawText(footerRect_.left + (width - device_->TextExtent(pageText_)) / 2, y,
                      pageText_);
    device_->DrawText(footerRect_.right - device_->TextExtent(fileName_), y, fileName_);
    device_->SelectSystemFont();
}

std::unique_ptr<ZPrintJob> BeginPrintJob(const PrintSetup& setup, unsigned fileCount,
                                         unsigned pageCount) {
    return std::make_unique<ZPrintJob>(setup, fileCount, pageCount);
}

// May destroy the job, so the caller must look at the pointer before using it again: it is null
// after a failure, a cancel or the last announced page.
PrintOutcome PrintFile(std::unique_ptr<ZPrintJob>& job, PrintSource& file, bool* textMissing) {
    if (textMissing != nullptr)
        *textMissing = false;
    if (!job)
        return MessageId::NoPrinterDevice;
    const PrintOutcome result = job->PrintFile(file);
    if (textMissing != nullptr)
        *textMissing = job->textMissing();
    if (!result.Printed())
        job->AbortDocument();
    // All that is needed from the job and its device is read here, before the reset below can
    // destroy them.
    const bool cancelled = job->userCancelled();
    UserPrompts* prompts = job->prompts();
    // A failure of the output itself (the PDF file) names that file.
    const PrintDevice* device = job->device();
    const std::string name = device != nullptr && result.IsMessage() &&
                                     device->failureMessage() == Id(result.Message()) &&
                                     !device->failureName().empty()
                                 ? device->failureName()
                                 : file.FileName();
    if (!result.Printed() || job->pagesStarted() == job->pageCount())
        job.reset();
    // The message comes after the reset, which closed the progress display and gave the main
    // window its input back. A cancel can also surface as a failed page; then nothing is shown.
    if (result.IsMessage() && !cancelled && prompts != nullptr)
        prompts->Notify(result.Message(), name);
    return result;
}

} // namespace marlinde
