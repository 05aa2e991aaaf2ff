/*
 * These tests drive the Page Setup dialog and its font choosers through their widgets, and check
 * what is refused, what is shown and what reaches the application and its profile. Modal windows
 * block their caller, so the actions are queued with WhenModalShows before the call that opens the
 * window and run inside its event loop. Tests of stored results go through PageSetup on the
 * fixture; the font tests build the dialog directly and read its choice. A recording printer with
 * fixed metrics makes the capacities predictable, except in the last test, which measures a real
 * PDF page.
 */
#include "FrameTestSupport.h"
#include "device/CairoPrinterSource.h"
#include "device/CupsDestination.h"
#include "dialogs/ZHouseStyleDialog.h"
#include "print/RecordingPrintDevice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace marlinde {
namespace {

// An application over a temporary profile, and a 600-dpi printer on which
// the default text font (-83) is 10 pixels wide and the header font (-58)
// 8 pixels: 96 text and 120 header characters across 960 pixels.
struct HouseStyleFixture {
    // Declared ahead of the application, the directory and the prompts outlive it, since members
    // are destroyed in reverse order.
    test::TempDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<ZApp> app;
    RecordingPrinterSource printer;
    // Font heights for which the device was asked for metrics; a set, so repeated measuring does
    // not matter.
    std::set<int> heightsMeasured;

    explicit HouseStyleFixture(const std::string& profile = {}) {
        test::EnsureApplication();
        if (!profile.empty())
            test::WriteFile(dir.File("MARLINDE.INI"), profile);
        app = std::make_unique<ZApp>(dir.File("MARLINDE.INI"), prompts, [](int) {});
        app->Start();
        // The function captures this, so the fixture must stay where it was built for as long as
        // the printer is used.
        printer.make = [this] {
            auto device = std::make_unique<RecordingPrintDevice>(960, 1600, 600);
            device->metricsFor = [this](const DeviceFont& font) {
                heightsMeasured.insert(font.height);
                // The height of 24 gives 1600 / 24 = 66 whole lines, less 2 = 64, so the default
                // of 63 lines per page fits.
                const int width = font.height == -58 ? 8 : 10;
                return FontMetrics{width, 24, 0};
            };
            return device;
        };
    }
    std::string ProfileBytes() const { return test::ReadFile(dir.File("MARLINDE.INI")); }

    // Runs Page Setup with `act` working the dialog, then closing it.
    int PageSetup(std::function<void(ZHouseStyleDialog&)> act) {
        // Queued before RunPageSetup, which does not return until the dialog closes.
        test::WhenModalShows([act](QWidget* modal) {
            auto* dialog = qobject_cast<ZHouseStyleDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            // A refused OK leaves the dialog open; closing it here lets RunPageSetup return.
            if (dialog->isVisible())
                dialog->reject();
        });
        return RunPageSetup(*app, static_cast<PrinterSource&>(printer), nullptr);
    }
};

template <typename T>
T* Find(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// setText bypasses any validator on the field, so text that a user could perhaps not type still
// reaches the check behind OK.
void Type(QWidget& dialog, const char* field, const QString& text) {
    auto* edit = Find<QLineEdit>(dialog, field);
    edit->selectAll();
    edit->setText(text);
}

// The click is handled before this returns, so the caller can read the dialog's state at once.
// When the button opens a modal chooser, the return waits until that is closed.
void Click(QWidget& dialog, const char* name) {
    QTest::mouseClick(Find<QPushButton>(dialog, name), Qt::LeftButton);
}

TEST(HouseStyleDialog, BadNumbersGiveTheRangeAndWriteNothing) {
    // 75 and 121 lie just outside 76 to 120, and 51 just below 52. 1000000000000 exceeds a 32-bit
    // int and must be refused like any other number that is too large.
    const struct {
        const char* field;
        const char* text;
        const char* low;
        const char* high;
    } cases[] = {
        {"ctl1062", "", "76", "120"},
        {"ctl1062", "eighty", "76", "120"},
        {"ctl1062", "0", "76", "120"},
        {"ctl1062", "-80", "76", "120"},
        {"ctl1062", "1000000000000", "76", "120"},
        {"ctl1062", "75", "76", "120"},
        {"ctl1062", "121", "76", "120"},
        {"ctl1063", "", "52", "120"},
        {"ctl1063", "51", "52", "120"},
        {"ctl1063", "1000000000000", "52", "120"},
        {"ctl1063", "6x", "52", "120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        // A new fixture for each case keeps the prompt count at one and the profile untouched by
        // earlier cases.
        HouseStyleFixture f;
        const std::string before = f.ProfileBytes();
        bool stayedOpen = false;
        f.PageSetup([&](ZHouseStyleDialog& dialog) {
            Type(dialog, c.field, c.text);
            Click(dialog, "ctl1");
            // Read before the callback ends, because PageSetup then closes a dialog that is still
            // open.
            stayedOpen = dialog.isVisible();
        });
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(f.prompts.questions().size(), 1u);
        EXPECT_EQ(f.prompts.questions()[0].messageId, 61714);
        EXPECT_EQ(f.prompts.questions()[0].arg1, c.low);
        EXPECT_EQ(f.prompts.questions()[0].arg2, c.high);
        EXPECT_EQ(f.ProfileBytes(), before);
        EXPECT_EQ(f.app->houseStyle().lineWidth, 80);
    }
}

TEST(HouseStyleDialog, CapacityChecksKeepTheDialogOpenUntilTheStyleFits) {
    HouseStyleFixture f;
    std::vector<int> refusals;
    f.PageSetup([&](ZHouseStyleDialog& dialog) {
        EXPECT_EQ(dialog.capacities().textCharsPerLine, 96);
        EXPECT_EQ(dialog.capacities().headerCharsPerLine, 120);
        // 100 and 97 exceed the 96 characters of the line and are refused; 96 fills it exactly and
        // is accepted, which closes the dialog.
        for (const char* width : {"100", "97", "96"}) {
            Type(dialog, "ctl1062", width);
            Click(dialog, "ctl1");
            if (dialog.isVisible())
                refusals.push_back(f.prompts.questions().back().messageId);
        }
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(refusals, (std::vector<int>{1001, 1001}));
    // The default fonts were made for the 600-dpi printer.
    EXPECT_EQ(f.heightsMeasured, (std::set<int>{-83, -58}));
    EXPECT_EQ(f.app->houseStyle().lineWidth, 96);
    EXPECT_NE(f.ProfileBytes().find("LineWidth=96"), std::string::npos);
}

TEST(HouseStyleDialog, HeaderTooWideForTheLineWidthIsRefusedThenLinesPerPage) {
    HouseStyleFixture f;
    // 990 pixels: 99 header characters, 99 text characters; 1600 / 24 - 2 = 64 lines.
    f.printer.make = [] {
        auto device = std::make_unique<RecordingPrintDevice>(990, 1600, 600);
        device->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 0}; };
        return device;
    };
    std::vector<int> refusals;
    f.PageSetup([&](ZHouseStyleDialog& dialog) {
        // 65 lines are already one more than the page holds, but the first click reports the
        // header, so that check comes first. The width of 80 fits the 99 text characters, yet the
        // header does not fit at 80; at 79 it does, and the line count is then reported.
        Type(dialog, "ctl1063", "65");
        Click(dialog, "ctl1");
        refusals.push_back(f.prompts.questions().back().messageId);
        Type(dialog, "ctl1062", "79");
        Click(dialog, "ctl1");
        refusals.push_back(f.prompts.questions().back().messageId);
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(refusals, (std::vector<int>{1002, 1003}));
}

TEST(HouseStyleDialog, CommentingTwoShowsItalicsAndOkWritesOne) {
    HouseStyleFixture f("[Options]\nCommenting=2\nHighlighting=0\n");
    f.PageSetup([&](ZHouseStyleDialog& dialog) {
        EXPECT_TRUE(Find<QCheckBox>(dialog, "ctl1059")->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(dialog, "ctl1061")->isChecked());
        Click(dialog, "ctl1");
    });
    // The box knows only checked or not, so the 2 from the profile comes back as 1 after OK.
    EXPECT_EQ(f.app->houseStyle().commenting, 1);
    const std::string profile = f.ProfileBytes();
    EXPECT_NE(profile.find("Commenting=1"), std::string::npos) << profile;
    // OK stores the fonts along with the options: the starting profile named none.
    EXPECT_NE(profile.find("Text.Height=200"), std::string::npos) << profile;
}

TEST(HouseStyleDialog, ResetShowsTheDefaultsAndCancelKeepsEverything) {
    // The numbers and boxes all differ from the defaults, so a reset that missed one of them would
    // show.
    HouseStyleFixture f("[Options]\nLineWidth=100\nLinesPerPage=70\nCommenting=0\n"
                        "Highlighting=0\n[Fonts]\nText.Face=Liberation Mono\nText.Height=180\n");
    const std::string before = f.ProfileBytes();
    // A copy taken before the dialog opens, to compare with after Cancel.
    const PrintingFonts fonts = f.app->printingFonts();
    f.PageSetup([&](ZHouseStyleDialog& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "ctl1062")->text(), "100");
        Click(dialog, "ctl1170");
        EXPECT_EQ(Find<QLineEdit>(dialog, "ctl1062")->text(), "80");
        EXPECT_EQ(Find<QLineEdit>(dialog, "ctl1063")->text(), "63");
        EXPECT_TRUE(Find<QCheckBox>(dialog, "ctl1059")->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(dialog, "ctl1061")->isChecked());
        // Reset changes the dialog's pending choice alone; the checks after Cancel show that
        // neither the application nor the profile took it over.
        EXPECT_EQ(dialog.choice(), ResetHouseStyleChoice());
        Click(dialog, "ctl2");
    });
    EXPECT_EQ(f.ProfileBytes(), before);
    EXPECT_EQ(f.app->houseStyle().lineWidth, 100);
    EXPECT_EQ(f.app->houseStyle().commenting, 0);
    EXPECT_EQ(f.app->printingFonts(), fonts);
}

// Works the font chooser that `button` opens: each step sets a font and
// presses OK; returns whether the chooser was still open after each.
std::vector<bool> ChooseFonts(ZHouseStyleDialog& dialog, const char* button,
                              std::vector<QFont> steps) {
    std::vector<bool> open;
    // Capturing by reference works because Click below returns only after the chooser has closed,
    // while the steps and results still exist.
    test::WhenModalShows([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(chooser, nullptr);
        for (const QFont& font : steps) {
            chooser->setCurrentFont(font);
            // accept() takes the same path as OK; a font that is refused leaves the chooser
            // visible.
            chooser->accept();
            open.push_back(chooser->isVisible());
        }
        // Click cannot return while the chooser is open, so one left open after the last step is
        // closed here.
        if (chooser->isVisible())
            chooser->reject();
    });
    Click(dialog, button);
    return open;
}

TEST(HouseStyleDialog, TextFontButtonSetsTheThreeTextFontsInItsSizes) {
    HouseStyleFixture f;
    // Declared before the dialog, which is given a reference to the device, so that it is
    // destroyed after it.
    std::unique_ptr<PrintDevice> device;
    ASSERT_EQ(f.printer.PrinterDeviceContext(device), 0);
    ZHouseStyleDialog dialog(HouseStyleChoiceFrom(f.app->houseStyle(), f.app->printingFonts()),
                             *device, f.prompts);
    dialog.show();
    QFont tooBig("Liberation Mono");
    tooBig.setPointSize(20);
    QFont boldItalic("Liberation Mono");
    boldItalic.setPointSize(12);
    boldItalic.setBold(true);
    boldItalic.setItalic(true);
    // 20 points is brought to 14 and the chooser stays open; then 12 is taken.
    EXPECT_EQ(ChooseFonts(dialog, "ctl1167", {tooBig, boldItalic}),
              (std::vector<bool>{true, false}));
    const PrintingFonts& fonts = dialog.choice().fonts;
    // Only face and size come from the chooser here: 12 points become 240, while weight and slant
    // are fixed for each of the three fonts. The chosen bold italic therefore leaves the text font
    // at 400 and upright.
    EXPECT_EQ(fonts.text, (StoredFont{"Liberation Mono", 240, 400, false}));
    EXPECT_EQ(fonts.bold, (StoredFont{"Liberation Mono", 240, 700, false}));
    EXPECT_EQ(fonts.comment, (StoredFont{"Liberation Mono", 240, 400, true}));
    EXPECT_EQ(fonts.header, DefaultPrintingFonts().header);

    QFont header("Liberation Sans");
    header.setPointSize(7);
    header.setBold(true);
    EXPECT_EQ(ChooseFonts(dialog, "ctl1166", {header}), (std::vector<bool>{false}));
    // Unlike the text fonts, the header keeps the chosen weight of 700; 7 points are stored as
    // 140.
    EXPECT_EQ(dialog.choice().fonts.header, (StoredFont{"Liberation Sans", 140, 700, false}));
    EXPECT_EQ(dialog.choice().fonts.footer, DefaultPrintingFonts().footer);
    // The header's button must leave the text font chosen earlier as it was.
    EXPECT_EQ(dialog.choice().fonts.text.height, 240);
    // Nothing is stored before OK.
    EXPECT_EQ(f.app->printingFonts(), DefaultPrintingFonts());
}

TEST(HouseStyleDialog, FontChooserOpensOnThePrintedFaceAndOkKeepsItsStoredName) {
    // The profile's faces are metric aliases that fontconfig prints in the
    // Liberation faces.
    const struct {
        const char* button;
        const char* shown;
    } cases[] = {{"ctl1167", "Liberation Mono"},
                 {"ctl1166", "Liberation Sans"},
                 {"ctl1168", "Liberation Sans"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        HouseStyleFixture f;
        std::unique_ptr<PrintDevice> device;
        ASSERT_EQ(f.printer.PrinterDeviceContext(device), 0);
        ZHouseStyleDialog dialog(HouseStyleChoiceFrom(f.app->houseStyle(), f.app->printingFonts()),
                                 *device, f.prompts);
        dialog.show();
        QString shown;
        test::WhenModalShows([&](QWidget* modal) {
            auto* chooser = qobject_cast<QFontDialog*>(modal);
            ASSERT_NE(chooser, nullptr);
            shown = chooser->currentFont().family();
            chooser->accept();
        });
        Click(dialog, c.button);
        EXPECT_EQ(shown, c.shown);
        // Accepting the chooser unchanged must not replace the stored alias with the Liberation
        // name it displayed.
        EXPECT_EQ(dialog.choice().fonts, DefaultPrintingFonts());
    }
}

TEST(HouseStyleDialog, FontChooserKeepsToFacesWithLatin1) {
    HouseStyleFixture f;
    const QStringList families = QFontDatabase::families();
    QString symbol;
    // The prefix match allows for extra text after the face name. With no match the string stays
    // empty, and the second half of the test is skipped.
    for (const QString& family : families)
        if (family.startsWith("Standard Symbols PS") || family.startsWith("D050000L"))
            symbol = QFont(family).family();
    std::unique_ptr<PrintDevice> device;
    ASSERT_EQ(f.printer.PrinterDeviceContext(device), 0);
    ZHouseStyleDialog dialog(HouseStyleChoiceFrom(f.app->houseStyle(), f.app->printingFonts()),
                             *device, f.prompts);
    dialog.show();
    // The writing system is held at Latin.
    QString system;
    // Starts as true, so a chooser without the combo box fails the check below and does not pass
    // by accident.
    bool systemEnabled = true;
    test::WhenModalShows([&](QWidget* modal) {
        if (auto* combo = modal->findChild<QComboBox*>()) {
            system = combo->currentText();
            systemEnabled = combo->isEnabled();
        }
        qobject_cast<QDialog*>(modal)->reject();
    });
    Click(dialog, "ctl1166");
    EXPECT_EQ(system, QFontDatabase::writingSystemName(QFontDatabase::Latin));
    EXPECT_FALSE(systemEnabled);

    // The skip comes only here, so the writing system has been checked on every machine.
    if (symbol.isEmpty())
        GTEST_SKIP() << "no symbol face installed";
    // A symbol face maps a few letters only: refused, the chooser goes back
    // to the face it opened with and stays open; then another face is taken.
    QFont symbols(symbol);
    // Both faces get the same 7 points, so the size cannot be what sets the refused one apart.
    symbols.setPointSize(7);
    QFont header("DejaVu Sans");
    header.setPointSize(7);
    QString shownAfterRefusal;
    std::vector<bool> open;
    test::WhenModalShows([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(chooser, nullptr);
        chooser->setCurrentFont(symbols);
        chooser->accept();
        open.push_back(chooser->isVisible());
        // Read before the next font is set, while the chooser still shows what the refusal put
        // back.
        shownAfterRefusal = chooser->currentFont().family();
        chooser->setCurrentFont(header);
        chooser->accept();
        open.push_back(chooser->isVisible());
        if (chooser->isVisible())
            chooser->reject();
    });
    Click(dialog, "ctl1166");
    EXPECT_EQ(open, (std::vector<bool>{true, false}));
    EXPECT_EQ(shownAfterRefusal, "Liberation Sans"); // Arial, as printed
    EXPECT_EQ(dialog.choice().fonts.header.face, "DejaVu Sans");
}

TEST(HouseStyleDialog, WithoutAPrinterTheCapacitiesComeFromAnA4PdfPage) {
    test::EnsureApplication();
    // With a default printer the first call below would have a device to offer, and the 1128 would
    // not be met.
    if (!DefaultPrinter().empty())
        GTEST_SKIP() << "a printer is installed";
    CairoPrinterSource source;
    std::unique_ptr<PrintDevice> device;
    EXPECT_EQ(source.PrinterDeviceContext(device), 1128);
    ASSERT_EQ(source.MeasuringDeviceContext(device), 0);
    ASSERT_NE(device, nullptr);
    // A4 portrait inside the margins: taller than wide, in the ratio of the
    // sheet less 6.35 mm on each side.
    const double ratio = double(device->PrintableHeight()) / device->PrintableWidth();
    // 284.3 / 197.3 is about 1.441, while the full sheet gives 297 / 210, about 1.414. The
    // tolerance of 0.01 is narrow enough to tell the two apart.
    EXPECT_NEAR(ratio, (297.0 - 12.7) / (210.0 - 12.7), 0.01);
    const HouseStyleCapacities capacities = ComputeCapacities(*device, DefaultPrintingFonts());
    // The defaults fit an A4 page.
    EXPECT_EQ(CheckHouseStyle(ResetHouseStyleChoice(), capacities), 0);
}

} // namespace
} // namespace marlinde
