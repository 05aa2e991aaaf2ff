#pragma once

#include "print/DeviceFont.h"
#include "print/FontMetrics.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace marlinde {

// A printer (or a stand-in for one) in device pixels. Text is drawn with the
// selected font, its top-left corner at the given position; texts are bytes
// of the source, UTF-8 where they are valid UTF-8, else Latin-1.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    virtual int PrintableWidth() const = 0;
    virtual int PrintableHeight() const = 0;
    virtual int PixelsPerInchY() const = 0;

    virtual void SelectFont(const DeviceFont& font) = 0;
    virtual void SelectSystemFont() = 0;
    virtual FontMetrics Metrics() const = 0; // of the selected font
    virtual int TextExtent(std::string_view text) const = 0;
    virtual void DrawText(int x, int y, std::string_view text) = 0;

    // Each step reports success; ending a page fails also when the abort
    // procedure says so (the user cancelled while the page was spooling).
    virtual bool StartDocument(std::string_view name) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDocument() = 0;
    virtual void AbortDocument() = 0;

    // Why the last failed step failed, when the device knows more than which
    // step it was (a PDF file that could not be written: the message of the
    // system's error, naming that file); 0 otherwise.
    int failureMessage() const { return failureMessage_; }
    const std::string& failureName() const { return failureName_; }

    // What a PDF keeps besides the pages; other devices ignore it. The title
    // is set before the document starts. A bookmark goes to the current page,
    // `level` 0 at the top and each level under the last bookmark of the level
    // above; a link makes the rectangle on the current page go to `page`
    // (1-based, a page of this document).
    virtual void SetTitle(std::string_view) {}
    virtual void AddBookmark(int /*level*/, std::string_view /*title*/) {}
    virtual void AddLink(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*page*/) {}

    // Asked between spooling steps; false means abort.
    virtual void SetAbortProcedure(std::function<bool()> procedure) {
        abort_ = std::move(procedure);
    }

protected:
    bool KeepGoing() const { return !abort_ || abort_(); }
    // Keeps the first reason given; false, for the failing step to return.
    bool SetFailure(int message, std::string name) {
        if (failureMessage_ == 0) {
            failureMessage_ = message;
            failureName_ = std::move(name);
        }
        return false;
    }

private:
    std::function<bool()> abort_;
    int failureMessage_ = 0;
    std::string failureName_;
};

} // namespace marlinde
