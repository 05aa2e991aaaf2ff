#include "../FrameTestSupport.h"
#include "ScreensSupport.h"
#include "dialogs/ZHouseSampleWidget.h"
#include "dialogs/ZHouseStyleDialog.h"
#include "platform/QtPrinterSource.h"
#include "print/HouseFonts.h"
#include "print/RecordingPrintDevice.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

// The run's printer, or without one the PDF page it falls back to.
std::unique_ptr<PrintDevice> MeasuringPrinter() {
    QtPrinterSource source;
    std::unique_ptr<PrintDevice> device;
    if (source.MeasuringDeviceContext(device) != 0 || !device)
        device = std::make_unique<RecordingPrintDevice>();
    return device;
}

TEST(HouseStyleScreens, DefaultAndChangedSample) {
    test::EnsureApplication();
    ScriptedPrompts prompts;
    std::unique_ptr<PrintDevice> printer = MeasuringPrinter();
    ZHouseStyleDialog dialog(ResetHouseStyleChoice(), *printer, prompts);
    dialog.sample()->SetDate(QStringLiteral("18 DEC 26"));
    dialog.resize(dialog.sizeHint().expandedTo(QSize(520, 420)));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(test::SaveScreen(dialog, "house-style"));

    // Highlighting off and italics off: the sample says so in the text font.
    dialog.findChild<QCheckBox*>("ctl1061")->click();
    dialog.findChild<QCheckBox*>("ctl1059")->click();
    QTest::qWait(20);
    EXPECT_TRUE(test::SaveScreen(dialog, "house-style-roman"));
}

} // namespace
} // namespace marlinde
