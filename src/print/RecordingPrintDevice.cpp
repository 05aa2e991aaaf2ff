/*
 * Keeps a print job in memory in place of drawing it, and enforces the order of its steps: pages
 * start only inside a document, one at a time, and a document ends only between pages. Each
 * document or page step is logged in events before it is checked, so refused calls show up too.
 * Texts are filed under pagesStarted. RecordingPrinterSource owns the devices and passes out
 * forwarding objects, through which a job reaches them.
 */
#include "print/RecordingPrintDevice.h"

#include "print/PrintText.h"

#include <cstdlib>

namespace marlinde {

RecordingPrintDevice::RecordingPrintDevice(int width, int height, int pixelsPerInch)
    : width_(width), height_(height), ppi_(pixelsPerInch) {
    // Takes the absolute value because heights may be negative: the system font's -16 gives width
    // 8 and cell height 16.
    metricsFor = [](const DeviceFont& font) {
        const int h = std::abs(font.height);
        return FontMetrics{h / 2, h, 0};
    };
    // Selects a font at once, so that Metrics and TextExtent work before the first SelectFont.
    SelectSystemFont();
}

void RecordingPrintDevice::SelectFont(const DeviceFont& font) {
    font_ = font;
}

void RecordingPrintDevice::SelectSystemFont() {
    font_ = DeviceFont{"System", -16, 400, false};
}

FontMetrics RecordingPrintDevice::Metrics() const {
    return metricsFor(font_);
}

// Every character is equally wide: five characters in the system font measure 5 * 8 = 40 pixels
// with the default metrics.
int RecordingPrintDevice::TextExtent(std::string_view text) const {
    return static_cast<int>(GridLength(text)) * Metrics().averageCharWidth;
}

void RecordingPrintDevice::DrawText(int x, int y, std::string_view text) {
    texts.push_back(DrawnText{pagesStarted, x, y, std::string(text), font_});
}

bool RecordingPrintDevice::StartDocument(std::string_view name) {
    events.push_back("StartDocument " + std::string(name));
    if (failStartDocument || inDocument_)
        return false;
    documentName = name;
    inDocument_ = true;
    return true;
}

bool RecordingPrintDevice::StartPage() {
    events.push_back("StartPage");
    // pagesStarted + 1 is the page about to start. A refused start does not advance the count, so
    // trying again meets the same failStartPage.
    if (!inDocument_ || inPage_ || failStartPage == pagesStarted + 1)
        return false;
    ++pagesStarted;
    inPage_ = true;
    return true;
}

bool RecordingPrintDevice::EndPage() {
    events.push_back("EndPage");
    if (!inPage_)
        return false;
    // The page is closed and counted before any failure is decided; after a failed EndPage the
    // document is still open, but the page is not.
    inPage_ = false;
    ++pagesEnded_;
    // Runs before KeepGoing, so a cancel made in this callback already stops this page.
    if (onEndPage)
        onEndPage(pagesEnded_);
    // When failEndPage matches, the abort procedure is not asked. The count is at least 1 here, so
    // 0 never matches.
    if (failEndPage == pagesEnded_ || !KeepGoing())
        return false;
    if (afterEndPage)
        afterEndPage(pagesEnded_);
    return true;
}

bool RecordingPrintDevice::EndDocument() {
    events.push_back("EndDocument");
    // With a page still open the call is refused and the document stays open.
    if (!inDocument_ || inPage_)
        return false;
    inDocument_ = false;
    return true;
}

// Accepted in any state; the recorded texts and page counts are kept.
void RecordingPrintDevice::AbortDocument() {
    events.push_back("AbortDocument");
    inDocument_ = false;
    inPage_ = false;
}

std::vector<RecordingPrintDevice::DrawnText> RecordingPrintDevice::TextsOnPage(int page) const {
    std::vector<DrawnText> out;
    for (const auto& t : texts)
        if (t.page == page)
            out.push_back(t);
    return out;
}

namespace {

// Holds only a reference, so the target must outlive it; destroying this object leaves the
// recording in place.
class DeviceStandIn : public PrintDevice {
public:
    explicit DeviceStandIn(PrintDevice& target) : target_(target) {}
    int PrintableWidth() const override { return target_.PrintableWidth(); }
    int PrintableHeight() const override { return target_.PrintableHeight(); }
    int PixelsPerInchY() const override { return target_.PixelsPerInchY(); }
    void SelectFont(const DeviceFont& font) override { target_.SelectFont(font); }
    void SelectSystemFont() override { target_.SelectSystemFont(); }
    FontMetrics Metrics() const override { return target_.Metrics(); }
    int TextExtent(std::string_view text) const override { return target_.TextExtent(text); }
    void DrawText(int x, int y, std::string_view text) override { target_.DrawText(x, y, text); }
    bool StartDocument(std::string_view name) override { return target_.StartDocument(name); }
    bool StartPage() override { return target_.StartPage(); }
    bool EndPage() override { return target_.EndPage(); }
    bool EndDocument() override { return target_.EndDocument(); }
    void AbortDocument() override { target_.AbortDocument(); }
    void SetTitle(std::string_view text) override { target_.SetTitle(text); }
    void AddBookmark(int level, std::string_view text) override {
        target_.AddBookmark(level, text);
    }
    void AddLink(int x, int y, int width, int height, int page) override {
        target_.AddLink(x, y, width, height, page);
    }
    // The procedure has to reach the target, because it is the target's EndPage that asks it.
    void SetAbortProcedure(std::function<bool()> procedure) override {
        target_.SetAbortProcedure(std::move(procedure));
    }

private:
    PrintDevice& target_;
};

} // namespace

int RecordingPrinterSource::PrinterDeviceContext(std::unique_ptr<PrintDevice>& device) {
    // On failure no device is made and the caller's pointer is left untouched.
    if (failure != 0)
        return failure;
    // make must return a device, since it is dereferenced below. Growth of made moves the owning
    // pointers, not the devices, so earlier references stay valid.
    made.push_back(make());
    device = std::make_unique<DeviceStandIn>(*made.back());
    return 0;
}

} // namespace marlinde
