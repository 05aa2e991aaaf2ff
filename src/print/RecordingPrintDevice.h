#pragma once

#include "print/PrintDevice.h"
#include "print/PrinterSource.h"

#include <functional>
#include <string>
#include <vector>

namespace marlinde {

// A device that draws nothing and remembers everything: every text with its
// font, position and page, and every document and page step. Its metrics
// and failures are set by the test.
class RecordingPrintDevice : public PrintDevice {
public:
    struct DrawnText {
        int page = 0; // 1-based within the document
        int x = 0;
        int y = 0;
        std::string text;
        DeviceFont font;
    };

    RecordingPrintDevice(int width = 1200, int height = 1600, int pixelsPerInch = 600);

    // Metrics for every font; by default width |height| / 2, cell |height|.
    std::function<FontMetrics(const DeviceFont&)> metricsFor;
    // Makes the n-th (1-based) StartPage or EndPage fail; 0 never.
    int failStartPage = 0;
    int failEndPage = 0;
    bool failStartDocument = false;
    // Called at each EndPage before the abort procedure is asked (the user
    // acting while the page spools), and after the page has gone through.
    std::function<void(int page)> onEndPage;
    std::function<void(int page)> afterEndPage;

    struct Bookmark {
        int page = 0;
        int level = 0;
        std::string title;
        bool operator==(const Bookmark&) const = default;
    };
    struct Link {
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0;
        int target = 0;
        bool operator==(const Link&) const = default;
    };

    std::vector<DrawnText> texts;
    std::string title;
    std::vector<Bookmark> bookmarks;
    std::vector<Link> links;
    std::vector<std::string> events; // "StartDocument A.C", "StartPage", ...
    std::string documentName;
    int pagesStarted = 0;

    int PrintableWidth() const override { return width_; }
    int PrintableHeight() const override { return height_; }
    int PixelsPerInchY() const override { return ppi_; }
    void SelectFont(const DeviceFont& font) override;
    void SelectSystemFont() override;
    FontMetrics Metrics() const override;
    int TextExtent(std::string_view text) const override;
    void DrawText(int x, int y, std::string_view text) override;
    bool StartDocument(std::string_view name) override;
    bool StartPage() override;
    bool EndPage() override;
    bool EndDocument() override;
    void AbortDocument() override;
    void SetTitle(std::string_view text) override { title = text; }
    void AddBookmark(int level, std::string_view text) override {
        bookmarks.push_back(Bookmark{pagesStarted, level, std::string(text)});
    }
    void AddLink(int x, int y, int width, int height, int page) override {
        links.push_back(Link{pagesStarted, x, y, width, height, page});
    }

    // The texts drawn on one page, in drawing order.
    std::vector<DrawnText> TextsOnPage(int page) const;

private:
    int width_;
    int height_;
    int ppi_;
    DeviceFont font_;
    bool inDocument_ = false;
    bool inPage_ = false;
    int pagesEnded_ = 0;
};

// Hands out recording devices (or a failure id). It keeps each device and
// gives its user a stand-in that draws on it, so the test can read it after
// the job is gone.
class RecordingPrinterSource : public PrinterSource {
public:
    int failure = 0;
    std::function<std::unique_ptr<RecordingPrintDevice>()> make = [] {
        return std::make_unique<RecordingPrintDevice>();
    };
    std::vector<std::unique_ptr<RecordingPrintDevice>> made;

    int PrinterDeviceContext(std::unique_ptr<PrintDevice>& device) override;
};

} // namespace marlinde
