/*
 * Tests the settings dialogs and the commands that open them, from the controls on screen down to
 * the INI file. A dialog is built on the fixture's application, filled in through numbered
 * controls and confirmed or cancelled; the test then looks at the application's state, the stored
 * profile and the messages raised. Questions go either to scripted prompts, which record them, or
 * to real Qt prompts with the category dialog installed, for which a modal handler must be
 * registered before the call that blocks. Cancelling is checked by comparing the INI file byte for
 * byte.
 */
#include "FrameTestSupport.h"
#include "app/CommandIds.h"
#include "app/ExtensionAttributes.h"
#include "app/StandardList.h"
#include "app/WildcardList.h"
#include "dialogs/SettingsCommands.h"
#include "dialogs/ZCategoryDialog.h"
#include "dialogs/ZColorsDialog.h"
#include "dialogs/ZExtensionAttributesDialog.h"
#include "dialogs/ZLanguageOptionsDialog.h"
#include "dialogs/ZStandardExtensionsDialog.h"
#include "dialogs/ZWildcardsDialog.h"
#include "overview/ZOverview.h"
#include "shell/QtPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace marlinde {
namespace {

using test::FrameFixture;

// Finds a control by its number, so 1127 means the object name ctl1127. A wrong number or type is
// recorded as a failure and returned as null, which callers do not check again.
template <typename T>
T* Ctl(QWidget* dialog, int id) {
    T* w = dialog->findChild<T*>(QStringLiteral("ctl%1").arg(id));
    EXPECT_NE(w, nullptr) << "ctl" << id;
    return w;
}

// Sends a real mouse click, which needs the window on the screen, so it waits for that first.
// Handlers that run inside exec call click on the button instead.
void Click(QWidget* dialog, int id) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog->window()));
    QTest::mouseClick(Ctl<QAbstractButton>(dialog, id), Qt::LeftButton);
}

// Reduces the recorded questions to their message ids, in the order they were asked, so a test can
// compare the whole list at once.
std::vector<int> Messages(const ScriptedPrompts& prompts) {
    std::vector<int> ids;
    for (const auto& q : prompts.questions())
        ids.push_back(q.messageId);
    return ids;
}

// Reads the file unparsed, so that two calls reveal even a rewrite that changes only order or
// spacing.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The inherited constructors let a test pass the INI text it wants to start from. The profile's
// path is added because several tests open a second application or profile on the same file.
struct Dialogs : FrameFixture {
    using FrameFixture::FrameFixture;
    std::string ini() { return dir.File("MARLINDE.INI"); }
};

TEST(CategoryDialog, OkNeedsANameUnlessDontKnowAndSavesTheRecord) {
    Dialogs f;
    ExtensionAttributes record;
    record.setCategory(FileCategory::Text);
    record.setFormatKind(6);
    // Holds a pointer to the record, so both dialogs below work on the same one and the second
    // starts from what the first stored.
    CategoryRequest request{&record, "xyz", "MAIN.XYZ - What is it? ", false, &f.app->profile()};
    {
        ZCategoryDialog dialog(request, f.prompts);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("MAIN.XYZ - What is it? "));
        EXPECT_TRUE(Ctl<QRadioButton>(&dialog, 2007)->isChecked());
        Click(&dialog, 2003); // C++, C
        Click(&dialog, 1);
        // Without a name Ok raises message 1114 and the dialog stays open. The same dialog is then
        // used for the case where a name is not required.
        EXPECT_EQ(Messages(f.prompts), std::vector<int>{1114});
        EXPECT_TRUE(dialog.isVisible());
        Click(&dialog, 2008); // Don't know closes with an empty name
        Click(&dialog, 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(record.category(), 7);
    }
    // Forgets message 1114 from the first part; the scripted prompts keep their questions until
    // cleared.
    f.prompts.Clear();
    ZCategoryDialog dialog(request, f.prompts);
    dialog.show();
    Click(&dialog, 2004); // Data has no options
    EXPECT_FALSE(Ctl<QPushButton>(&dialog, 1127)->isEnabled());
    Click(&dialog, 2006);
    EXPECT_TRUE(Ctl<QPushButton>(&dialog, 1127)->isEnabled());
    QTest::keyClicks(Ctl<QLineEdit>(&dialog, 1084), QStringLiteral("Pascal include"));
    Click(&dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(f.app->profile().GetString("Attributes", "Name.xyz"), "Pascal include");
    // The kind was 6 at the start, so confirming has moved it along with the newly chosen
    // category.
    EXPECT_EQ(record.formatKind(), 5);
}

TEST(CategoryDialog, FixedCategoryOffersNoChoiceAndNoDontKnow) {
    Dialogs f;
    ExtensionAttributes record;
    record.setCategory(FileCategory::CppC);
    record.setFormatKind(2);
    // The true marks the category as fixed, which is how the dialog is opened for an extension
    // that is already classified.
    CategoryRequest request{&record, "cpp", "Attributes of Extension CPP", true, &f.app->profile()};
    ZCategoryDialog dialog(request, f.prompts);
    dialog.show();
    // Being disabled does not clear the buttons: 2003 is still checked below and shows which
    // category applies.
    for (int id = 2001; id <= 2008; ++id)
        EXPECT_FALSE(Ctl<QRadioButton>(&dialog, id)->isEnabled()) << id;
    EXPECT_FALSE(Ctl<QRadioButton>(&dialog, 2008)->isVisible());
    EXPECT_TRUE(Ctl<QRadioButton>(&dialog, 2003)->isChecked());
}

TEST(CategoryDialog, SwitchingTextToCShowsTheCOptionsOfTheProfile) {
    // The two options belong to different categories: cMarkers to C and noHeader to text. The
    // record is loaded as text, so the C option can only appear if the switch reads the profile
    // again.
    Dialogs f("[Attributes]\ncMarkers.src=1\nnoHeader.src=1\n");
    ExtensionAttributes record;
    record.setCategory(FileCategory::Text);
    record.setFormatKind(6);
    record.LoadFromProfile(f.app->profile(), "src");
    CategoryRequest request{&record, "src", "X.SRC - What is it? ", false, &f.app->profile()};
    ZCategoryDialog dialog(request, f.prompts);
    dialog.show();
    Click(&dialog, 2003);
    bool seen = false;
    // Registered before the click on 1127, since that click opens the options dialog and returns
    // only once it is closed.
    test::WhenModalShows([&](QWidget* options) {
        seen = true;
        EXPECT_EQ(options->objectName(), QStringLiteral("dlg126"));
        EXPECT_EQ(options->windowTitle(), QStringLiteral("C & C++ Options"));
        EXPECT_TRUE(Ctl<QCheckBox>(options, 1118)->isChecked());  // cMarkers from the profile
        EXPECT_FALSE(Ctl<QCheckBox>(options, 1119)->isChecked()); // not the text bits
        // Inside exec(): buttons are pressed by click(), which needs no window
        // on the screen.
        Ctl<QAbstractButton>(options, 1119)->click();
        Ctl<QAbstractButton>(options, 1)->click();
    });
    Click(&dialog, 1127);
    EXPECT_TRUE(seen);
    // The category dialog has not been confirmed at this point: Ok in the options dialog alone
    // already changes the record.
    EXPECT_EQ(record.languageOptions(),
              ExtensionAttributes::kCMarkers | ExtensionAttributes::kExtraBlockComments);
}

TEST(LanguageOptionsDialog, TextRebuildsItsByteAndKeepsCodesAsTyped) {
    test::EnsureApplication();
    ExtensionAttributes record;
    record.setCategory(FileCategory::Text);
    record.setFormatKind(6);
    record.setLanguageOptions(0xFF);
    ZLanguageOptionsDialog dialog(record);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlg130"));
    Click(&dialog, 1118);
    Ctl<QLineEdit>(&dialog, 1120)->setText(QStringLiteral("rem"));
    Click(&dialog, 1);
    // Bits without a check box become 0; the unchecked one goes.
    EXPECT_EQ(record.languageOptions(), 0x3E);
    // The comment code keeps its lower case and is not normalised as wildcards are.
    EXPECT_EQ(record.commentCode(), "rem");
    EXPECT_EQ(ZLanguageOptionsDialog::TemplateFor(3), 0);

    // Fortran's byte keeps the free-form bit the first start sets for .f90.
    ExtensionAttributes fortran;
    fortran.setCategory(FileCategory::Fortran);
    fortran.setFormatKind(4);
    fortran.setLanguageOptions(ExtensionAttributes::kFreeForm);
    ZLanguageOptionsDialog f90(fortran);
    f90.show();
    EXPECT_TRUE(Ctl<QCheckBox>(&f90, 1119)->isChecked());
    // Confirmed without a change, so whatever differs afterwards would come from reading the boxes
    // back into the byte.
    Click(&f90, 1);
    EXPECT_EQ(fortran.languageOptions(), ExtensionAttributes::kFreeForm);
}

TEST(WildcardsDialog, StoresLowerCaseSingleBlanksAndRefusesABadCharacter) {
    Dialogs f;
    {
        ZWildcardsDialog dialog(*f.app);
        dialog.show();
        auto* combo = Ctl<QComboBox>(&dialog, 1129);
        // Upper case and three blanks go in; "*.c *.h" must come out in the application, in the
        // profile and at the front of the history.
        combo->setEditText(QStringLiteral("*.C   *.H"));
        Click(&dialog, 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(f.app->specialList(), "*.c *.h");
    EXPECT_EQ(f.app->profile().GetString("Options", "Special"), "*.c *.h");
    EXPECT_EQ(ReadWildcardHistory(f.app->profile()).front(), "*.c *.h");

    const std::string before = Bytes(f.ini());
    ZWildcardsDialog dialog(*f.app);
    dialog.show();
    auto* combo = Ctl<QComboBox>(&dialog, 1129);
    // The history holds just the list confirmed above, which shows that the new dialog fills its
    // drop-down from the profile.
    EXPECT_EQ(combo->count(), 1);
    combo->setEditText(QStringLiteral("*.c a+b"));
    Click(&dialog, 1);
    EXPECT_EQ(Messages(f.prompts), std::vector<int>{1011});
    EXPECT_TRUE(dialog.isVisible());
    // The caret lands on the offending character: in "*.c a+b" the plus sign has index 5, counted
    // from 0.
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 5);
    Click(&dialog, 2);
    EXPECT_EQ(Bytes(f.ini()), before);
}

TEST(WildcardsDialog, SeventeenListsKeepSixteenAndAnOlderOneChosenMovesToTheFront) {
    Dialogs f;
    // Opens a fresh dialog for each confirmation, so the history has to travel through the
    // application and not through the combo box. The result is the number of entries in the
    // drop-down after Ok.
    auto confirm = [&](const std::function<void(QComboBox*)>& choose) {
        ZWildcardsDialog dialog(*f.app);
        dialog.show();
        auto* combo = Ctl<QComboBox>(&dialog, 1129);
        choose(combo);
        Click(&dialog, 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return combo->count();
    };
    for (int i = 1; i <= 17; ++i)
        confirm([i](QComboBox* combo) { combo->setEditText(QStringLiteral("*.c%1").arg(i)); });
    std::vector<std::string> history = ReadWildcardHistory(f.app->profile());
    ASSERT_EQ(history.size(), 16u);
    EXPECT_EQ(history.front(), "*.c17");
    // The seventeenth list pushes out the oldest, "*.c1", so the last one left is "*.c2".
    EXPECT_EQ(history.back(), "*.c2");
    // The fourth entry picked from the drop-down list and confirmed.
    EXPECT_EQ(confirm([](QComboBox* combo) { combo->setCurrentIndex(3); }), 16);
    history = ReadWildcardHistory(f.app->profile());
    EXPECT_EQ(f.app->specialList(), "*.c14");
    ASSERT_EQ(history.size(), 16u);
    EXPECT_EQ(history[0], "*.c14");
    // The order was 17, 16, 15, 14 and so on, and index 3 picks 14. It moves to the front, the
    // former first entry becomes second, and the length stays 16.
    EXPECT_EQ(history[1], "*.c17");
    EXPECT_EQ(std::count(history.begin(), history.end(), "*.c14"), 1);
}

TEST(StandardExtensionsDialog, RefusalsPointAtTheTokenAndAnEmptyListIsStored) {
    Dialogs f;
    struct Case {
        int field;
        const char* text;
        int message;
        // The caret shows where the fault begins. In "awk cpp" the second word starts at 4, and
        // cpp is already taken by field 1008; in "abcd" the fourth character, at 3, is one too
        // many; in "a+b" the plus sign is at 1.
        int caret;
    } cases[] = {{1020, "awk cpp", 1009, 4}, {1020, "abcd", 1010, 3}, {1020, "a+b", 1010, 1}};
    const std::string before = Bytes(f.ini());
    for (const Case& c : cases) {
        f.prompts.Clear();
        ZStandardExtensionsDialog dialog(*f.app);
        dialog.show();
        auto* edit = Ctl<QLineEdit>(&dialog, c.field);
        edit->setText(QString::fromLatin1(c.text));
        Click(&dialog, 1);
        EXPECT_EQ(Messages(f.prompts), std::vector<int>{c.message}) << c.text;
        EXPECT_TRUE(dialog.isVisible()) << c.text;
        EXPECT_EQ(edit->cursorPosition(), c.caret) << c.text;
        Click(&dialog, 2);
    }
    EXPECT_EQ(Bytes(f.ini()), before);

    ZStandardExtensionsDialog dialog(*f.app);
    dialog.show();
    EXPECT_EQ(Ctl<QLineEdit>(&dialog, 1008)->text(), QStringLiteral("c cpp h rc s"));
    // Clears the default extensions first, so that the stored list can consist only of what is
    // entered next.
    for (int id : ZStandardExtensionsDialog::kFieldIds)
        Ctl<QLineEdit>(&dialog, id)->clear();
    Ctl<QLineEdit>(&dialog, 1076)->setText(QStringLiteral("???"));
    Click(&dialog, 1);
    // The single entry is stored with the character # after it, which was not typed.
    EXPECT_EQ(f.app->standardList(), "???#");
}

TEST(ExtensionAttributesDialog, UnnamedRowsAndUpdateThroughTheFixedCategoryDialog) {
    Dialogs f;
    // Appends an entry for an extension that has no name in the profile, to get an unnamed row
    // beside the named default ones.
    f.app->SetStandardList(std::string(kDefaultStandardList) + "zz .");
    ZExtensionAttributesDialog dialog(*f.app);
    dialog.show();
    QTreeWidget* list = dialog.list();
    const auto rows = list->findItems(QStringLiteral("zz"), Qt::MatchExactly, 0);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->text(1), QStringLiteral("UNNAMED"));
    EXPECT_EQ(list->findItems(QStringLiteral("cpp"), Qt::MatchExactly, 0)[0]->text(1),
              QStringLiteral("C++ program"));
    list->setCurrentItem(rows[0]);
    // The scripted prompts answer in place of the dialog: accepted, no new category, and a name.
    // It must be queued before the click that asks.
    f.prompts.QueueCategoryAnswer({true, std::nullopt, std::string("Zed notes")});
    Click(&dialog, 1136);
    ASSERT_EQ(f.prompts.categoryQuestions().size(), 1u);
    EXPECT_TRUE(f.prompts.categoryQuestions()[0].fixedCategory);
    EXPECT_EQ(f.prompts.categoryQuestions()[0].title, "Attributes of Extension ZZ");
    // The row is updated in place. The pointers found earlier stay valid and the selection does
    // not move, which a refilled list would break.
    EXPECT_EQ(rows[0]->text(1), QStringLiteral("Zed notes"));
    EXPECT_EQ(list->currentItem(), rows[0]);
    // Changing an extension's attributes leaves the list of extensions itself as it was.
    EXPECT_EQ(f.app->standardList(), std::string(kDefaultStandardList) + "zz .");
}

TEST(ColorsDialog, PaletteFourOnCommentsIsNavyAndCancelChangesNothing) {
    Dialogs f;
    const std::string before = Bytes(f.ini());
    {
        ZColorsDialog dialog(*f.app);
        dialog.show();
        // Row 0 is the header colour and row 3 the comment colour, as the values read back below
        // show. The first round changes the header and cancels.
        Ctl<QListWidget>(&dialog, 1138)->setCurrentRow(0);
        Click(&dialog, 1156);
        Click(&dialog, 2);
    }
    EXPECT_EQ(Bytes(f.ini()), before);
    EXPECT_EQ(f.app->headerColour(), (Colour{0, 0, 255}));

    ZColorsDialog dialog(*f.app);
    dialog.show();
    Ctl<QListWidget>(&dialog, 1138)->setCurrentRow(3);
    Click(&dialog, 1148);
    // Taken before Ok is pressed, so the example has to follow the choice while the dialog is
    // still open.
    const QImage example = Ctl<QWidget>(&dialog, 1164)->grab().toImage();
    // The comment line is the last of four: dark blue text there (the page
    // break line above is bright blue).
    bool navy = false;
    // Searches the bottom quarter only, where the last of the four lines is drawn, and stops at
    // the first pixel that matches.
    for (int y = example.height() * 3 / 4; y < example.height() && !navy; ++y)
        for (int x = 0; x < example.width() && !navy; ++x) {
            const QColor c = example.pixelColor(x, y);
            // Allows for the blended edges of letters. Navy, with blue 128 and no red or green,
            // passes; bright blue fails because 255 is not below 200, and grey fails because its
            // red is not below half its blue.
            navy = c.blue() > 60 && c.blue() < 200 && c.red() < c.blue() / 2 &&
                   c.green() < c.blue() / 2;
        }
    EXPECT_TRUE(navy) << "the example shows the comment line in navy at once";
    Click(&dialog, 1);
    EXPECT_EQ(f.app->profile().GetString("Options", "CommentColor"), "0 0 128");
    // Ok stores the untouched colours as well, so the header colour appears with its default.
    EXPECT_EQ(f.app->profile().GetString("Options", "HeaderColor"), "0 0 255");
    EXPECT_EQ(f.app->commentColour(), (Colour{0, 0, 128}));
}

TEST(ClassificationQuestion, AnUnknownExtensionAsksOnceThroughTheCategoryDialog) {
    Dialogs f;
    QtPrompts prompts;
    InstallCategoryDialog(prompts, nullptr);
    // A second application on the same INI file, this time with Qt prompts, since the fixture's
    // own prompts are scripted and would show no dialog.
    ZApp app(f.ini(), prompts, [](int) {});
    app.Start();
    int shown = 0;
    // Handles the one dialog that is expected: it chooses Text, enters a name and confirms.
    test::WhenModalShows([&](QWidget* dialog) {
        ++shown;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("MAIN.XYZ - What is it? "));
        Ctl<QRadioButton>(dialog, 2007)->click();
        QTest::keyClicks(Ctl<QLineEdit>(dialog, 1084), QStringLiteral("Job file"));
        Ctl<QAbstractButton>(dialog, 1)->click();
    });
    ExtensionAttributes record;
    record.InitForFile(app, "main.xyz");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(record.category(), 6);
    // The answer is in the profile: the next file of that extension asks nothing.
    ExtensionAttributes again;
    again.InitForFile(app, "other.xyz");
    EXPECT_EQ(again.displayName(), "Job file");
    // Answering also adds the extension to the standard list, not only its attributes to the
    // profile.
    EXPECT_NE(FindStandardEntry(app.standardList(), "xyz"), "");
    // A newly opened profile reads the file itself, so the answer must have been written and not
    // merely be held by the application.
    EXPECT_EQ(Profile(f.ini()).GetString("Attributes", "Name.xyz"), "Job file");
}

TEST(ClassificationQuestion, SchedulingTheDirectoryAsksOnceAndTheCommandLineThenKnows) {
    Dialogs f("[Options]\nFileDisplay=1\n"); // all files shown
    const std::string files = f.dir.File("jobs");
    std::filesystem::create_directory(files);
    // Two files with the same unknown extension, so that a question asked per file would show as a
    // count of two.
    for (const char* name : {"/main.xyz", "/other.xyz"})
        test::WriteFile(files + name, "# a comment\nrun job\n");
    QtPrompts prompts;
    InstallCategoryDialog(prompts, nullptr);
    {
        ZApp app(f.ini(), prompts, [](int) {});
        app.Start();
        ZOverview overview(app, app.currentDirectory(), app.telltale(), app.pagination());
        // The overview refers to the application's current directory, so setting it now decides
        // what FillFileList reads.
        app.currentDirectory().Set(files);
        ASSERT_EQ(overview.FillFileList(), 0);
        // Every category dialog that shows is answered: Text, "Job file".
        int shown = 0;
        // A repeating timer answers every category dialog that appears. If the question came
        // twice, the count would show it instead of the test hanging on an unanswered dialog.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            // Other modal windows are left alone; only the category dialog has the controls used
            // below.
            if (dialog == nullptr || dialog->objectName() != QStringLiteral("dlg106"))
                return;
            ++shown;
            Ctl<QRadioButton>(dialog, 2007)->click();
            Ctl<QLineEdit>(dialog, 1084)->setText(QStringLiteral("Job file"));
            Ctl<QAbstractButton>(dialog, 1)->click();
        });
        answer.start();
        int scheduled = 0;
        overview.ScheduleFiles(overview.fileList(), nullptr,
                               [&](const ZFileEntry&, ScheduleResult result, ZScheduledFile* file) {
                                   // Adds 1 only when the file was scheduled and an entry for it
                                   // was handed over, so two files must give 2.
                                   scheduled +=
                                       result == ScheduleResult::Scheduled && file != nullptr;
                                   return true;
                               });
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(scheduled, 2);
    }
    EXPECT_EQ(Profile(f.ini()).GetString("Attributes", "Name.xyz"), "Job file");
    // Runs the program itself as a separate process on the same INI file. It can know the
    // extension only from what the first application left on disk.
    QProcess show;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MARLINDE_INI"), QString::fromStdString(f.ini()));
    show.setProcessEnvironment(environment);
    show.start(QStringLiteral(MARLINDE_BINARY),
               {QStringLiteral("--show"), QString::fromStdString(files + "/main.xyz")});
    ASSERT_TRUE(show.waitForFinished(60000));
    EXPECT_EQ(show.exitCode(), 0) << show.readAllStandardError().toStdString();
    // The file's own text must appear in the output, so an exit code of 0 with nothing shown is
    // not enough.
    EXPECT_NE(show.readAllStandardOutput().indexOf("run job"), -1);
}

// Runs `act` on the next modal window, the one the click that follows opens.
void OnNextModal(std::function<void(QWidget*)> act) {
    test::WhenModalShows([act](QWidget* modal) {
        act(modal);
        // Rejects a dialog the action left open, so that the blocked caller returns and the test
        // can go on to report.
        if (modal->isVisible())
            qobject_cast<QDialog*>(modal)->reject();
    });
}

TEST(SettingsDialogs, CancelFromEveryDialogWritesNothing) {
    Dialogs f;
    QtPrompts prompts;
    InstallCategoryDialog(prompts, nullptr);
    ZApp app(f.ini(), prompts, [](int) {});
    app.Start();
    // The language options of the category dialog open, changed and
    // confirmed, then the category dialog cancelled.
    int optionsOpened = 0;
    // Used twice below: from the extension attributes dialog and from the question about an
    // unknown extension. Confirming the inner options dialog must not write to the profile when
    // the outer one is cancelled.
    auto categoryCancelled = [&optionsOpened](QWidget* category) {
        Ctl<QRadioButton>(category, 2003)->click();
        Ctl<QLineEdit>(category, 1084)->setText(QStringLiteral("Changed"));
        // Queued before the click on 1127, which opens the options dialog and blocks. The click on
        // 2 therefore comes only after the options have been confirmed.
        OnNextModal([&optionsOpened](QWidget* options) {
            ++optionsOpened;
            Ctl<QAbstractButton>(options, 1117)->click();
            Ctl<QAbstractButton>(options, 1)->click();
        });
        Ctl<QAbstractButton>(category, 1127)->click();
        Ctl<QAbstractButton>(category, 2)->click();
    };
    // Pairs a command with the work done in its dialog; the changes are real ones, so that a write
    // would alter the file.
    const struct {
        const char* name;
        int command;
        std::function<void(QWidget*)> work;
    } cases[] = {
        {"wildcards", command::kSpecificWildcards,
         [](QWidget* d) {
             Ctl<QComboBox>(d, 1129)->setEditText(QStringLiteral("*.c *.h"));
             Ctl<QAbstractButton>(d, 2)->click();
         }},
        {"standard extensions", command::kStandardExtensions,
         [](QWidget* d) {
             Ctl<QLineEdit>(d, 1008)->setText(QStringLiteral("c"));
             Ctl<QAbstractButton>(d, 2)->click();
         }},
        {"colours", command::kColors,
         [](QWidget* d) {
             Ctl<QListWidget>(d, 1138)->setCurrentRow(3);
             Ctl<QAbstractButton>(d, 1148)->click();
             Ctl<QListWidget>(d, 1138)->setCurrentRow(0);
             Ctl<QAbstractButton>(d, 1156)->click();
             Ctl<QAbstractButton>(d, 2)->click();
         }},
        {"extension attributes", command::kExtensionAttributes,
         [&](QWidget* d) {
             // Update opens the category dialog from within this one, so its handler goes first.
             // This dialog is then closed with Ok, which must write nothing since the category
             // dialog was cancelled.
             OnNextModal(categoryCancelled);
             Ctl<QAbstractButton>(d, 1136)->click();
             Ctl<QAbstractButton>(d, 1)->click();
         }},
    };
    const std::string before = Bytes(f.ini());
    // Kept to show that the list in memory is unchanged too, not only the file.
    const std::string standard = app.standardList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        OnNextModal([&](QWidget* d) {
            shown = true;
            c.work(d);
        });
        // Starts as true, so the check below holds only if the command itself sets it to false.
        bool changed = true;
        EXPECT_TRUE(RunSettingsCommand(c.command, app, nullptr, changed));
        EXPECT_TRUE(shown);
        EXPECT_FALSE(changed);
        EXPECT_EQ(Bytes(f.ini()), before);
    }
    // The classification question of an unknown extension, cancelled the same way.
    OnNextModal(categoryCancelled);
    ExtensionAttributes record;
    record.InitForFile(app, "main.xyz");
    EXPECT_EQ(Bytes(f.ini()), before);
    // The options dialog opened once for the extension attributes command and once for the unknown
    // extension, which proves that both cancelled paths got that far.
    EXPECT_EQ(optionsOpened, 2);
    EXPECT_EQ(app.standardList(), standard);
    // The colours case picked new values for header and comments before cancelling, so both must
    // still be at their defaults.
    EXPECT_EQ(app.headerColour(), (Colour{0, 0, 255}));
    EXPECT_EQ(app.commentColour(), (Colour{0, 128, 0}));
}

TEST(SettingsCommands, EnablingAndAnEmptyStandardListStoredByTheCommand) {
    // The monochrome setting is what disables the Colors command; Extension Attributes stays
    // available while extensions exist.
    Dialogs f("[Options]\nMonochrome=1\n");
    EXPECT_FALSE(SettingsCommandEnabled(command::kColors, *f.app));
    EXPECT_TRUE(SettingsCommandEnabled(command::kExtensionAttributes, *f.app));
    // Clears the fields and confirms inside the dialog that the command opens, so it is registered
    // before the command runs.
    test::WhenModalShows([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("dlg105"));
        for (int id : ZStandardExtensionsDialog::kFieldIds)
            Ctl<QLineEdit>(dialog, id)->clear();
        Ctl<QAbstractButton>(dialog, 1)->click();
    });
    // Starts as false here, the reverse of the cancel test, so a true can only come from the
    // command.
    bool changed = false;
    EXPECT_TRUE(RunSettingsCommand(command::kStandardExtensions, *f.app, nullptr, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(f.app->standardList(), "");
    // The default "unset" would come back if the key were absent, so this tells a list stored by
    // the command from one that was never written.
    EXPECT_EQ(Profile(f.ini()).GetString("Options", "Standard", "unset"), "");
    // No extension left: Extension Attributes cannot be chosen.
    EXPECT_FALSE(SettingsCommandEnabled(command::kExtensionAttributes, *f.app));
    // The return value says whether the id belongs to a settings dialog, which is separate from
    // whether anything changed.
    EXPECT_FALSE(RunSettingsCommand(12345, *f.app, nullptr, changed));
}

} // namespace
} // namespace marlinde
