/*
 * Follows fonts and print options from an INI file into the running settings and back. Each test
 * writes a profile in a temporary directory and loads it; two of them then edit a HouseStyleChoice
 * as a dialog would. A choice that is not confirmed must leave both the file and the live settings
 * alone, while a confirmed one must reach the file and, where a second ZApp reads the same path,
 * come back unchanged.
 */
#include "app/TempDir.h"

#include "app/Profile.h"
#include "app/ScriptedPrompts.h"
#include "print/HouseFonts.h"
#include "print/HouseStyle.h"
#include "print/RecordingPrintDevice.h"
#include "session/PageSetupCommand.h"
#include "session/ZApp.h"

#include <gtest/gtest.h>

namespace marlinde {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(FontProfile, EntriesOverrideFieldByField) {
    TempDir dir;
    const std::string path = dir.File("MARLINDE.INI");
    // Each entry sets a single field, and the fields not named keep their defaults. Text has a
    // face and a height here, so its weight stays 400 and it stays upright.
    WriteFile(path, "[Fonts]\n"
                    "Text.Face=Liberation Mono\n"
                    "Text.Height=240\n"
                    "Comment.Italics=5\n"
                    "Bold.Weight=junk\n"
                    "Header.Face=An extremely long face name that goes on\n"
                    "Footer.Height=0\n");
    Profile profile(path);
    HouseFonts fonts;
    fonts.LoadFonts(profile);
    EXPECT_EQ(fonts.Font(FontId::Text), (StoredFont{"Liberation Mono", 240, 400, false}));
    EXPECT_TRUE(fonts.Font(FontId::Comment).italic); // any non-zero value
    EXPECT_EQ(fonts.Font(FontId::Bold).weight, 0);   // non-numeric reads as 0
    // The face is cut to its first 31 characters.
    EXPECT_EQ(fonts.Font(FontId::Header).face, "An extremely long face name tha");
    EXPECT_EQ(fonts.Font(FontId::Footer).height, 0); // kept as read
    EXPECT_EQ(fonts.Font(FontId::TextMono), DefaultFont(FontId::TextMono));

    // Reads back through a default StoredFont as fallback, so the four fields have to come from
    // what SaveFont wrote.
    SaveFont(profile, "Comment", StoredFont{"Mono", 180, 700, true});
    EXPECT_EQ(LoadFont(profile, "Comment", StoredFont{}), (StoredFont{"Mono", 180, 700, true}));
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("Comment.Italics=1"), std::string::npos);
    EXPECT_NE(text.find("Comment.Face=Mono"), std::string::npos);
}

TEST(FontProfile, HouseStyleOkWritesFontsAndOptions) {
    TempDir dir;
    const std::string path = dir.File("MARLINDE.INI");
    WriteFile(path, "[Options]\nCommenting=2\nHighlighting=0\nLineWidth=90\n");
    ScriptedPrompts prompts;
    ZApp app(path, prompts, [](int) {});
    app.LoadSettings();

    // Commenting=2 shows as italics on, just as 1 would; the choice holds only a yes or no.
    HouseStyleChoice choice = HouseStyleChoiceFrom(app.houseStyle(), app.printingFonts());
    EXPECT_TRUE(choice.italics);
    EXPECT_FALSE(choice.highlight);
    EXPECT_EQ(choice.lineWidth, 90);

    // Reset then Cancel: nothing is stored.
    choice = ResetHouseStyleChoice();
    // Resetting replaces the local choice only. The profile and the live settings change in
    // ConfirmHouseStyle.
    EXPECT_EQ(app.profile().writeCount(), 0);
    EXPECT_EQ(app.commenting(), 2);

    // The size is in tenths of a point and the stored height in twentieths, so 110 becomes 220.
    // Bold takes the new face and height but keeps its weight of 700.
    ChooseTextFont(choice, "Liberation Mono", 110);
    app.ConfirmHouseStyle(choice);
    // The file said 2, but the choice carries only italics on, which is stored as 1.
    EXPECT_EQ(app.commenting(), 1);
    EXPECT_EQ(app.highlighting(), 1);
    EXPECT_EQ(app.lineWidth(), 80);
    EXPECT_EQ(app.font(FontId::Bold), (StoredFont{"Liberation Mono", 220, 700, false}));

    // What a fresh start reads back.
    ZApp again(path, prompts, [](int) {});
    again.LoadSettings();
    EXPECT_EQ(again.commenting(), 1);
    EXPECT_EQ(again.lineWidth(), 80);
    EXPECT_EQ(again.linesPerPage(), 63);
    EXPECT_EQ(again.printingFonts(), choice.fonts);
}

TEST(FontProfile, PageSetupNeedsAPrinterAndStoresOnlyOk) {
    TempDir dir;
    const std::string path = dir.File("MARLINDE.INI");
    WriteFile(path, "[Options]\nCommenting=2\n");
    ScriptedPrompts prompts;
    ZApp app(path, prompts, [](int) {});
    app.LoadSettings();
    RecordingPrinterSource printer;
    // Called for a new device when a printer is opened. At 10 x 24 per character the page holds
    // 120 columns and 1600 / 24 - 2 = 64 lines, enough for the 60 lines chosen further down.
    printer.make = [] {
        auto device = std::make_unique<RecordingPrintDevice>(1200, 1600, 600);
        device->metricsFor = [](const DeviceFont&) { return FontMetrics{10, 24, 2}; };
        return device;
    };
    int dialogs = 0;

    // With no printer to measure fonts on, the dialog must not open; the failure number is both
    // the result and the message shown.
    printer.failure = 1128;
    EXPECT_EQ(PageSetupCommand(app, printer,
                               [&](HouseStyleChoice&, PrintDevice&) {
                                   ++dialogs;
                                   return true;
                               }),
              1128);
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(prompts.questions().size(), 1u);
    EXPECT_EQ(prompts.questions()[0].messageId, 1128);

    printer.failure = 0;
    // Returning false stands for Cancel. The dialog has already altered the choice it got by
    // reference, so this shows that the command edits a copy and drops it.
    auto resetThenCancel = [&](HouseStyleChoice& choice, PrintDevice&) {
        ++dialogs;
        EXPECT_TRUE(choice.italics);
        choice = ResetHouseStyleChoice();
        return false;
    };
    EXPECT_EQ(PageSetupCommand(app, printer, resetThenCancel), 0);
    EXPECT_EQ(app.profile().writeCount(), 0);
    EXPECT_EQ(app.commenting(), 2);

    auto ok = [&](HouseStyleChoice& choice, PrintDevice& device) {
        ++dialogs;
        choice.linesPerPage = 60;
        return CheckHouseStyle(choice, ComputeCapacities(device, choice.fonts)) == 0;
    };
    EXPECT_EQ(PageSetupCommand(app, printer, ok), 0);
    // The failed first call never reached a dialog, so only the cancelled and the confirmed one
    // count.
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(app.commenting(), 1);
    EXPECT_EQ(app.linesPerPage(), 60);
    EXPECT_NE(ReadFile(path).find("Commenting=1"), std::string::npos);
}

} // namespace
} // namespace marlinde
