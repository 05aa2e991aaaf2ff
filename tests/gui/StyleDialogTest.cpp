/*
 * Drives the style dialog by the object names of its widgets, first over a bare attributes record
 * and then through the Style command of an editing window. The dialog is modal, so each test hands
 * its clicks over as a function that is registered before the dialog opens and runs while the
 * opening call still blocks. The results are then read from the record, the recorded prompts or
 * the repaginated file. Edit and StyleCommandCase both reject a dialog the script left open, so
 * that the blocked call can return.
 */
#include "EditViewHarness.h"
#include "FrameTestSupport.h"
#include "dialogs/ZStyleDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

// A C++ file's record as a new file gets it.
ExtensionAttributes CppRecord() {
    // These values lie inside the ranges the dialog accepts (52 to 120 lines, 76 to 120
    // characters, tabs 2 to 16), so a test that spoils one field gets a message about that field
    // alone.
    ExtensionAttributes r;
    r.setCategory(2);
    r.setFormatKind(2);
    r.setLineWidth(80);
    r.setLinesPerPage(63);
    r.setTabSetting(4);
    r.setCommentStyle(2);
    r.setHighlightFunctions(true);
    r.setDisplayName(".CPP file");
    return r;
}

template <typename T>
T* Find(QWidget& dialog, const char* name) {
    // findChild matches the type as well as the name and accepts subclasses, so asking for
    // QAbstractButton finds push, check and radio buttons alike. A right name with the wrong type
    // gives null too.
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

void Type(QWidget& dialog, const char* field, const QString& text) {
    // setText replaces the whole content and isn't held back by a validator, so texts such as "x"
    // or "-8" reach the check made on OK.
    Find<QLineEdit>(dialog, field)->setText(text);
}

// A click on a check or radio box lands on its indicator, which the box
// answers however wide the layout made it.
void Click(QWidget& dialog, const char* name) {
    QAbstractButton* button = Find<QAbstractButton>(dialog, name);
    const bool box = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
                      box ? QPoint(4, button->height() / 2) : button->rect().center());
}

// Runs the dialog over `record` with `act` working it before it closes.
bool Edit(ExtensionAttributes& record, ScriptedPrompts& prompts,
          std::function<void(ZStyleDialog&)> act, ZStyleDialog::OptionsDialog options = {}) {
    test::EnsureApplication();
    // Registered before Edit is called, because that call doesn't return until the dialog has
    // closed.
    test::WhenModalShows([act](QWidget* modal) {
        auto* dialog = qobject_cast<ZStyleDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
        // A successful OK has already hidden the dialog. After a refused OK, or a script that only
        // reads, this reject is what ends the modal call.
        if (dialog->isVisible())
            dialog->reject();
    });
    return ZStyleDialog::Edit(record, "main.cpp", prompts, std::move(options));
}

TEST(StyleDialog, OkWithoutChangesChangesNothing) {
    ScriptedPrompts prompts;
    ExtensionAttributes record = CppRecord();
    QString title;
    EXPECT_FALSE(Edit(record, prompts, [&](ZStyleDialog& d) {
        title = d.windowTitle();
        Click(d, "ctl1");
    }));
    // The caption is the name passed to Edit, in upper case.
    EXPECT_EQ(title, "MAIN.CPP");
    EXPECT_EQ(record, CppRecord());
    EXPECT_TRUE(prompts.questions().empty());
}

TEST(StyleDialog, OkStoresTheDialogsValues) {
    ScriptedPrompts prompts;
    ExtensionAttributes record = CppRecord();
    bool romanShown = false;
    EXPECT_TRUE(Edit(record, prompts, [&](ZStyleDialog& d) {
        // Read before any click: comment style 2 from CppRecord shows as this box ticked.
        romanShown = Find<QCheckBox>(d, "ctl1064")->isChecked();
        Type(d, "ctl1065", "8");
        Type(d, "ctl1062", "100");
        Type(d, "ctl1063", "52");
        Type(d, "ctl1171", "Main program");
        Click(d, "ctl1059"); // italics off, Roman left on: no italics at all
        // Clicks toggle, so from CppRecord's values these two turn word wrap on and function
        // highlighting off.
        Click(d, "ctl1066");
        Click(d, "ctl1061");
        Click(d, "ctl1");
    }));
    EXPECT_TRUE(romanShown);
    // The low four bits of byte 3 hold the tab less one, which lets the largest accepted tab, 16,
    // fit as 15.
    EXPECT_EQ(record.Encode()[3] & 0x0F, 7); // tab 8 is stored as 7
    EXPECT_EQ(record.tabSetting(), 8);
    EXPECT_EQ(record.commentStyle(), 0);
    EXPECT_EQ(record.lineWidth(), 100);
    EXPECT_EQ(record.linesPerPage(), 52);
    EXPECT_EQ(record.displayName(), "Main program");
    EXPECT_TRUE(record.wordWrap());
    EXPECT_FALSE(record.highlightFunctions());
    EXPECT_EQ(record.formatKind(), 2);

    // Opened again, the tab shows as 8.
    QString tab;
    // Nothing is clicked here, so the helper rejects the dialog. The field must show the decoded
    // 8, not the stored 7.
    Edit(record, prompts, [&](ZStyleDialog& d) { tab = Find<QLineEdit>(d, "ctl1065")->text(); });
    EXPECT_EQ(tab, "8");
}

TEST(StyleDialog, BadNumbersAndAnEmptyNameKeepTheDialogOpen) {
    // The numbers sit just outside their ranges: 121 over 120, 75 under 76, 1 and 17 around 2 to
    // 16. The others cover empty text, a non-number, a minus sign and a value too large for 32
    // bits. Number errors share a message that carries the range; the empty name has its own,
    // without arguments.
    const struct {
        const char* field;
        const char* text;
        int message;
        const char* low;
        const char* high;
    } cases[] = {
        {"ctl1063", "", 61714, "52", "120"},   {"ctl1063", "121", 61714, "52", "120"},
        {"ctl1062", "75", 61714, "76", "120"}, {"ctl1062", "x", 61714, "76", "120"},
        {"ctl1065", "1", 61714, "2", "16"},    {"ctl1065", "17", 61714, "2", "16"},
        {"ctl1065", "-8", 61714, "2", "16"},   {"ctl1065", "1000000000000", 61714, "2", "16"},
        {"ctl1171", "", 1025, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.text + "'");
        ScriptedPrompts prompts;
        ExtensionAttributes record = CppRecord();
        bool open = false;
        EXPECT_FALSE(Edit(record, prompts, [&](ZStyleDialog& d) {
            Type(d, c.field, c.text);
            Click(d, "ctl1");
            // Taken inside the script, since the helper rejects the dialog right afterwards and it
            // would no longer be visible.
            open = d.isVisible();
        }));
        EXPECT_TRUE(open);
        // An assertion rather than an expectation, because the lines below index the first
        // question.
        ASSERT_EQ(prompts.questions().size(), 1u);
        EXPECT_EQ(prompts.questions()[0].messageId, c.message);
        EXPECT_EQ(prompts.questions()[0].arg1, c.low);
        EXPECT_EQ(prompts.questions()[0].arg2, c.high);
        EXPECT_EQ(record, CppRecord());
    }
}

TEST(StyleDialog, FormatButtonsAndOptions) {
    ScriptedPrompts prompts;
    ExtensionAttributes record = CppRecord();
    record.setFormatKind(10); // paginated as a dump
    int optionsKind = -1;
    // Stands in for the language options dialog. It gets a copy, so the 0x05 set here reaches the
    // record only through the OK that follows.
    ZStyleDialog::OptionsDialog options = [&](ExtensionAttributes& copy, QWidget*) {
        optionsKind = copy.formatKind();
        copy.setLanguageOptions(0x05);
    };
    bool dumpShown = false;
    bool optionsAtFirst = true;
    bool optionsForNative = false;
    EXPECT_TRUE(Edit(
        record, prompts,
        [&](ZStyleDialog& d) {
            // The order matters: kind 10 must be seen with the options button disabled before the
            // click on the native format enables it.
            dumpShown = Find<QRadioButton>(d, "ctl2003")->isChecked();
            optionsAtFirst = Find<QPushButton>(d, "ctl1128")->isEnabled();
            Click(d, "ctl2001");
            optionsForNative = Find<QPushButton>(d, "ctl1128")->isEnabled();
            Click(d, "ctl1128");
            Click(d, "ctl1");
        },
        options));
    EXPECT_TRUE(dumpShown);
    EXPECT_FALSE(optionsAtFirst);
    EXPECT_TRUE(optionsForNative);
    // The callback saw 2 and not the record's 10, so the copy already carried the newly chosen
    // format. A value of -1 would mean it never ran.
    EXPECT_EQ(optionsKind, 2);
    EXPECT_EQ(record.formatKind(), 2);
    EXPECT_EQ(record.languageOptions(), 0x05);
}

TEST(StyleDialog, OddValuesFromARecordAreKeptUntilChanged) {
    ScriptedPrompts prompts;
    ExtensionAttributes record = CppRecord();
    // With no button to match, OK must leave the kind alone instead of writing one back. Likewise
    // the lone 0xE9 byte is invalid UTF-8, and decoding it as such would alter the name and count
    // as a change.
    record.setFormatKind(14);              // a kind no button stands for
    record.setDisplayName("Caf\xe9 file"); // Latin-1, not UTF-8
    const ExtensionAttributes read = record;
    EXPECT_FALSE(Edit(record, prompts, [&](ZStyleDialog& d) { Click(d, "ctl1"); }));
    EXPECT_EQ(record, read);
}

// The Style command of an editing window: the file's lines grow on disk
// behind the window's back, so a repagination shows in the line count.
struct StyleCommandCase {
    // A style within the dialog's ranges: 60 lines of 80 characters.
    test::EditHarness h{test::TopicsSource(), 60, 0, {}, "demo.c", 80};
    int linesBefore = 0;
    StyleCommandCase() {
        // Counted before the two lines are appended. The open file keeps this count until it is
        // paginated again, which then gives linesBefore + 2. The temporary stream closes at the
        // end of its statement, so the lines are on disk before a command runs.
        linesBefore = h.file->LineCount();
        std::ofstream(h.dir.File("demo.c"), std::ios::app) << "int later;\nint more;\n";
    }
    bool shown = false;
    void Style(std::function<void(ZStyleDialog&)> act) {
        test::WhenModalShows([this, act](QWidget* modal) {
            shown = true;
            auto* dialog = qobject_cast<ZStyleDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
        // Blocks until the dialog closes, so references the script holds to a test's locals stay
        // valid. The shown flag catches a command that opened no dialog, in which case the
        // script's checks would silently not run.
        h.action(command::kStyle).trigger();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(h.prompts.questions().empty());
    }
};

TEST(StyleCommand, OkWithoutChangesNeitherPaginatesNorSaves) {
    StyleCommandCase c;
    const ExtensionAttributes before = c.h.file->Attributes();
    // Emptied so that any later update of the description is noticed.
    c.h.host().description.clear();
    c.Style([](ZStyleDialog& d) { Click(d, "ctl1"); });
    EXPECT_EQ(c.h.file->LineCount(), c.linesBefore);
    EXPECT_EQ(c.h.file->Attributes(), before);
    EXPECT_EQ(c.h.host().description, "");
}

TEST(StyleCommand, ADisplayNameChangePaginatesAgainAndShowsInTheDescription) {
    StyleCommandCase c;
    c.Style([](ZStyleDialog& d) {
        Type(d, "ctl1171", "Demo program");
        Click(d, "ctl1");
    });
    EXPECT_EQ(c.h.file->Attributes().displayName(), "Demo program");
    // The two appended lines now count, which proves the file was read again.
    EXPECT_EQ(c.h.file->LineCount(), c.linesBefore + 2);
    EXPECT_NE(c.h.host().description.find("Demo program"), std::string::npos)
        << c.h.host().description;
    EXPECT_EQ(c.h.view().lastLine(), c.h.file->LastDisplayLine());
}

TEST(StyleCommand, OptionsOpenTheFilesLanguageOptionsOnTheCopy) {
    // What the C options dialog is left with, and whether the file is then
    // paginated again with the C markers bit in its record.
    const struct {
        const char* name;
        bool tick;
        bool ok;
        bool changed;
    } cases[] = {{"ticked, OK", true, true, true},
                 {"ticked, Cancel", true, false, false},
                 {"untouched, OK", false, true, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        StyleCommandCase c;
        const ExtensionAttributes before = c.h.file->Attributes();
        // The click on the box toggles it, so "ticked" sets the bit only if it starts clear.
        ASSERT_FALSE(before.languageOption(ExtensionAttributes::kCMarkers));
        QString options;
        bool enabled = false;
        c.Style([&](ZStyleDialog& d) {
            auto* button = Find<QPushButton>(d, "ctl1128");
            enabled = button->isEnabled();
            // Registered from inside the outer script and before the options button is clicked, as
            // that click blocks in turn until the inner dialog closes.
            test::WhenModalShows([&](QWidget* modal) {
                options = modal->objectName();
                if (k.tick)
                    Click(*modal, "ctl1118");
                Click(*modal, k.ok ? "ctl1" : "ctl2");
                if (modal->isVisible())
                    qobject_cast<QDialog*>(modal)->reject();
            });
            Click(d, "ctl1128");
            // The style dialog gets OK in each case, so after a cancelled or untouched options
            // dialog it must find nothing to store.
            Click(d, "ctl1");
        });
        EXPECT_TRUE(enabled);
        EXPECT_EQ(options, "dlg126");
        EXPECT_EQ(c.h.file->Attributes().languageOption(ExtensionAttributes::kCMarkers), k.changed);
        EXPECT_EQ(c.h.file->LineCount(), c.linesBefore + (k.changed ? 2 : 0));
        EXPECT_EQ(c.h.view().lastLine(), c.h.file->LastDisplayLine());
        if (!k.changed) {
            EXPECT_EQ(c.h.file->Attributes(), before);
        }
    }
}

} // namespace
} // namespace marlinde
