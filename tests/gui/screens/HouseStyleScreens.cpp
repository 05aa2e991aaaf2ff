/*
 * Saves pictures of the house style dialog, before and after two of its boxes are clicked, and of
 * the style dialog for a C++ file. The house style dialog is given a print device, so one is
 * obtained first; the style dialog works from a filled-in record. Scripted prompts are passed to
 * both.
 */
#include "../FrameTestSupport.h"
#include "ScreensSupport.h"
#include "device/CairoPrinterSource.h"
#include "dialogs/ZHouseSampleWidget.h"
#include "dialogs/ZHouseStyleDialog.h"
#include "dialogs/ZStyleDialog.h"
#include "print/HouseFonts.h"
#include "print/RecordingPrintDevice.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

// The run's printer, or without one the PDF page it falls back to.
std::unique_ptr<PrintDevice> MeasuringPrinter() {
    CairoPrinterSource source;
    std::unique_ptr<PrintDevice> device;
    // A result other than 0 and a null device are both taken as no printer, so the caller can
    // dereference what it gets.
    if (source.MeasuringDeviceContext(device) != 0 || !device)
        device = std::make_unique<RecordingPrintDevice>();
    return device;
}

TEST(HouseStyleScreens, DefaultAndChangedSample) {
    test::EnsureApplication();
    ScriptedPrompts prompts;
    std::unique_ptr<PrintDevice> printer = MeasuringPrinter();
    ZHouseStyleDialog dialog(ResetHouseStyleChoice(), *printer, prompts);
    // A fixed date keeps the sample the same from one day to the next.
    dialog.sample()->SetDate(QStringLiteral("18 DEC 26"));
    dialog.resize(dialog.sizeHint().expandedTo(QSize(520, 420)));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(test::SaveScreen(dialog, "house-style"));

    // Highlighting off and italics off: the sample says so in the text font.
    dialog.findChild<QCheckBox*>("ctl1061")->click();
    dialog.findChild<QCheckBox*>("ctl1059")->click();
    // Runs the event loop for 20 ms so that work queued by the clicks is done before the grab.
    QTest::qWait(20);
    EXPECT_TRUE(test::SaveScreen(dialog, "house-style-roman"));
}

TEST(HouseStyleScreens, StyleDialogForACppFile) {
    test::EnsureApplication();
    ScriptedPrompts prompts;
    ExtensionAttributes record;
    record.setCategory(2);
    record.setFormatKind(2);
    record.setLineWidth(80);
    record.setLinesPerPage(63);
    record.setTabSetting(4);
    record.setCommentStyle(1);
    record.setHighlightFunctions(true);
    record.setDisplayName(".CPP file");
    ZStyleDialog dialog(record, QStringLiteral("lines.cpp"), prompts,
                        [](ExtensionAttributes&, QWidget*) {});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(test::SaveScreen(dialog, "style"));
}

} // namespace
} // namespace marlinde
