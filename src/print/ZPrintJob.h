#pragma once

#include "print/DeviceFont.h"
#include "print/PrintDevice.h"
#include "print/PrintOutcome.h"
#include "print/PrintingFonts.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marlinde {

class PrinterSource;
class PrintProgress;
class PrintSource;
class UserPrompts;

// What a print run takes from the application.
struct PrintSetup {
    PrinterSource* printer = nullptr;
    PrintingFonts fonts;
    int linesPerPage = 63;             // the house style's, for a layout without a file
    PrintProgress* progress = nullptr; // none: no progress display, no cancel
    UserPrompts* prompts = nullptr;    // none: messages are not shown
};

struct PrintRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// One print run: a document on one printer, fed one file at a time.
class ZPrintJob {
public:
    ZPrintJob(PrintSetup setup, unsigned fileCount, unsigned pageCount);
    ~ZPrintJob();
    ZPrintJob(const ZPrintJob&) = delete;
    ZPrintJob& operator=(const ZPrintJob&) = delete;

    // Prints the file's due pages: printed, cancelled (no message) or the
    // message of the failure. Leaves aborting and closing to the
    // caller-facing PrintFile below.
    PrintOutcome PrintFile(PrintSource& file);
    // The file last given to PrintFile had lines that went out without their
    // text: a read failed and the user went on without it. Its pages are on
    // paper, blank where the text was, and must not be taken as printed.
    bool textMissing() const { return textMissing_; }

    PrintOutcome Layout();
    PrintOutcome PrintPage(std::uint32_t page);
    void PrintLine(int row);
    void PrintHeader(std::string_view title);
    void PrintFooter();
    PrintOutcome StartDocument();
    // false: stop (the user cancelled). With no lines the display is closed.
    bool UpdateProgress(std::string_view fileLine, std::string_view pageLine);
    void CloseProgress();
    bool AbortProcedure();

    PrintOutcome printerError() const { return printerError_; }
    unsigned fileCount() const { return fileCount_; }
    unsigned pageCount() const { return pageCount_; }
    unsigned filesStarted() const { return filesStarted_; }
    unsigned pagesStarted() const { return pagesStarted_; }
    const PrintRect& textRect() const { return textRect_; }
    const PrintRect& footerRect() const { return footerRect_; }
    int charWidth() const { return charWidth_; }
    int lineHeight() const { return lineHeight_; }
    const std::string& fileDate() const { return fileDate_; }
    const std::string& fileName() const { return fileName_; }
    const DeviceFont& textFont() const { return text_; }
    const DeviceFont& headerFont() const { return header_; }
    PrintDevice* device() const { return device_.get(); }
    bool documentOpen() const { return documentOpen_; }
    bool userCancelled() const;
    UserPrompts* prompts() const { return setup_.prompts; }

    void AbortDocument();

private:
    PrintSetup setup_;
    std::unique_ptr<PrintDevice> device_;
    DeviceFont header_, footer_, text_, comment_, bold_;
    PrintOutcome printerError_;
    unsigned fileCount_ = 0;
    unsigned pageCount_ = 0;
    unsigned filesStarted_ = 0;
    PrintRect textRect_;
    PrintRect footerRect_;
    int charWidth_ = 0;
    int lineHeight_ = 0;
    PrintSource* file_ = nullptr;
    bool progressOpen_ = false;
    std::string fileDate_;
    std::string fileName_;
    unsigned pagesStarted_ = 0;
    std::string pageText_;
    unsigned currentLine_ = 0;
    bool documentOpen_ = false;
    bool textMissing_ = false;
    // The current file's due pages and the document page of the first: where
    // bookmarks and the index lines' links go.
    std::vector<std::uint32_t> due_;
    unsigned firstDocumentPage_ = 0;
    bool inGroup_ = false; // a group topic of this file was bookmarked
    // The document page that prints `page` of the current file; 0 when it
    // does not print in this run.
    int DocumentPageOf(std::uint32_t page) const;
    // A page or the document that did not end: the device's reason, if it
    // gave one.
    PrintOutcome EndFailure() const;
    void AddBookmarks();
};

// Opens a run for that many files and pages. The job exists even when no
// printer could be had; every PrintFile then returns that failure.
std::unique_ptr<ZPrintJob> BeginPrintJob(const PrintSetup& setup, unsigned fileCount,
                                         unsigned pageCount);

// Prints one file of the run. Unless it printed, the document is aborted,
// the job is closed (job becomes empty) and, unless the user cancelled, the
// message is shown; after the last announced page the job closes too.
// `textMissing`, when given, tells whether lines of the file went out without
// their text (see ZPrintJob::textMissing); the job may be gone by then.
PrintOutcome PrintFile(std::unique_ptr<ZPrintJob>& job, PrintSource& file,
                       bool* textMissing = nullptr);

} // namespace marlinde
