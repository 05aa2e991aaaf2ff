#pragma once

#include "print/PrintDevice.h"

#include <QFont>
#include <QFontMetrics>

class QPainter;
class QPaintDevice;

namespace marlinde {

// The screen as a device: fonts measured for `surface` (a widget), text
// drawn in black with `painter` when one is given. It prints no documents;
// the house style's sample and screen measurements use it.
class QtScreenDevice : public PrintDevice {
public:
    QtScreenDevice(QPaintDevice& surface, QPainter* painter = nullptr);

    int PrintableWidth() const override;
    int PrintableHeight() const override;
    int PixelsPerInchY() const override;
    void SelectFont(const DeviceFont& font) override;
    void SelectSystemFont() override;
    FontMetrics Metrics() const override;
    int TextExtent(std::string_view text) const override;
    void DrawText(int x, int y, std::string_view text) override;
    bool StartDocument(std::string_view) override { return false; }
    bool StartPage() override { return false; }
    bool EndPage() override { return false; }
    bool EndDocument() override { return false; }
    void AbortDocument() override {}

private:
    void SetFont(const QFont& font);

    QPaintDevice& surface_;
    QPainter* painter_;
    QFont font_;
    QFontMetrics metrics_;
};

} // namespace marlinde
