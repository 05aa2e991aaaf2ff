/*
 * Checks how the editing window hands its file to an outside editor and how the setup dialog vets
 * the settings that choose one. A shell script plays the editor: it runs as a separate process and
 * reports through files, which the tests wait for. Desktop entries are written first, then
 * UseEditors stores the settings, points the application at the script's directories and loads
 * them. After that the Go To Editor action is triggered and the recorded arguments are compared.
 */
#include "EditViewHarness.h"

#include "editing/ZEditorSetupDialog.h"

#include <sys/stat.h>

#include <QElapsedTimer>

#include <filesystem>

namespace marlinde {
namespace {

using test::EditHarness;
using test::ReadFile;
using test::WriteFile;

// An editor that writes its arguments (NUL-separated) and its view of the
// file it was given into `seen` and `seen.file`, then ends.
struct FakeEditor {
    // Declared first because the initialisers of the paths below use it.
    test::TempDir dir;
    std::string program = dir.File("fake-editor");
    std::string seen = dir.File("seen");
    // A file that would appear if a shell carried out the touch commands in an Exec line.
    std::string sentinel = dir.File("sentinel");

    FakeEditor() {
        // The arguments go to a temporary name that is renamed as the last step, so once `seen`
        // exists both reports are complete. NUL as separator keeps spaces and line breaks inside
        // an argument, and "--" lets cat take a name that begins with a hyphen. The paths stand in
        // single quotes within the script, so they must not contain one.
        WriteFile(program, "#!/bin/sh\n"
                           "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                               seen +
                               ".tmp'\n"
                               "for a in \"$@\"; do if [ -f \"$a\" ]; then cat -- \"$a\" > '" +
                               seen +
                               ".file'; fi; done\n"
                               "mv '" +
                               seen + ".tmp' '" + seen + "'\n");
        ::chmod(program.c_str(), 0755);
        std::filesystem::create_directories(dir.File("applications"));
    }
    // The id is the file name without ".desktop", and it is also what the editor settings use to
    // name the entry.
    void Entry(const std::string& id, const std::string& exec) {
        WriteFile(dir.File("applications/" + id + ".desktop"),
                  "[Desktop Entry]\nType=Application\nName=Fake\nExec=" + exec + "\n");
    }
    // Names the fake's own directory for entries, so that applications installed on the machine do
    // not influence which editor is found.
    XdgDirectories Dirs() const {
        return XdgDirectories{
            {dir.File("applications")}, {dir.File("mimeapps.list")}, "/usr/bin:/bin"};
    }
    // The arguments it was started with, once it has run.
    std::vector<std::string> Arguments() const {
        // Polls for up to 10 seconds in steps of 20 milliseconds; qWait keeps Qt's events running
        // meanwhile.
        QElapsedTimer clock;
        clock.start();
        while (!std::filesystem::exists(seen) && clock.elapsed() < 10000)
            QTest::qWait(20);
        std::vector<std::string> args;
        std::string all = ReadFile(seen), one;
        // NUL ends an argument rather than separating two: "-f", NUL, "a b.c", NUL gives two
        // entries, and an empty argument is kept as an empty string.
        for (char c : all) {
            if (c == '\0') {
                args.push_back(one);
                one.clear();
            } else {
                one += c;
            }
        }
        return args;
    }
};

// The harness with its editor settings resolved against the fake's XDG dirs.
void UseEditors(EditHarness& h, const FakeEditor& fake, const std::string& editor1,
                const std::string& editor2, const std::string& exclude = {}) {
    // The three values are written on every call, empty ones included, so a second call also
    // removes an earlier exclusion list. They must be stored before LoadEditorSettings, and the
    // commands are updated last because their state depends on the result.
    h.app->WriteProfileString("Options", "Editor1", editor1);
    h.app->WriteProfileString("Options", "Editor2", editor2);
    h.app->WriteProfileString("Options", "ExcludeFiles", exclude);
    h.app->SetXdgDirectories(fake.Dirs());
    h.app->LoadEditorSettings();
    h.mainFrame->UpdateCommands();
}

// Inserts a titled page break before the first "printf" line (pending, not
// yet in the source).
void InsertPendingTopic(EditHarness& h) {
    // Starts after the contents lines, so that the click selects a line of the source text.
    for (std::uint32_t n = h.file->ContentsLines(); n < h.file->TotalDisplayLines(); ++n) {
        if (h.Text(n).find("printf") != std::string::npos) {
            h.Click(n);
            break;
        }
    }
    // Key picks its target by whether the title bar shows: Insert reaches the view, and Enter,
    // after the title was typed, reaches the edit box.
    h.Key(Qt::Key_Insert);
    h.TypeTitle(QStringLiteral("Edited here"));
    h.Key(Qt::Key_Return);
    ASSERT_TRUE(h.file->HasPendingEdits());
    ASSERT_EQ(h.Source().find("Edited here"), std::string::npos);
}

TEST(ExternalEditor, TheEditorGetsTheSavedFileAsExactlyOneArgumentWithoutAShell) {
    // Names that a shell would split, expand or take for an option.
    for (const char* name : {"my file.c", "-lead.c", "q'uo\"te.c", "$HOME;x.c"}) {
        SCOPED_TRACE(name);
        FakeEditor fake;
        // Shell syntax in the Exec line stays plain arguments.
        fake.Entry("fake", fake.program + " --line %U ; touch " + fake.sentinel + " $(touch " +
                               fake.sentinel + ") `touch " + fake.sentinel + "` | cat");
        EditHarness h(test::TopicsSource(), 20, 0, {}, name);
        // With no primary editor set, the secondary one has to take the file.
        UseEditors(h, fake, "", "fake");
        InsertPendingTopic(h);
        QAction& go = h.action(command::kGoToEditor);
        ASSERT_TRUE(go.isEnabled());
        go.trigger();
        const std::vector<std::string> args = fake.Arguments();
        // Guards the four indexed reads that follow.
        ASSERT_GE(args.size(), 4u);
        EXPECT_EQ(args[0], "--line");
        // The path takes the place of %U as one argument with no quoting added: "my file.c"
        // arrives with its space, and "$HOME;x.c" is not expanded.
        EXPECT_EQ(args[1], h.dir.File(name));
        EXPECT_EQ(args[2], ";");
        EXPECT_EQ(args[3], "touch");
        EXPECT_FALSE(std::filesystem::exists(fake.sentinel));
        // The editor saw the page break already written into the file.
        EXPECT_NE(ReadFile(fake.seen + ".file").find("Edited here"), std::string::npos);
        // Starting the editor saved the pending break first, and did so without a message.
        EXPECT_FALSE(h.file->HasPendingEdits());
        EXPECT_TRUE(h.Messages().empty());
    }
}

TEST(ExternalEditor, PrimaryByPathOrEntryAndTheExclusionList) {
    struct Case {
        const char* editor1;
        const char* exclude;
        std::vector<std::string> expected; // before the path
    } cases[] = {
        {"<program>", "", {}},           // a program path: the file is its one argument
        {"fakef", "", {"-f"}},           // Exec with %f
        {"fakef", "*.h demo.*", {"-u"}}, // excluded: the secondary editor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor1 + std::string(" / ") + c.exclude);
        FakeEditor fake;
        fake.Entry("fakef", fake.program + " -f %f");
        fake.Entry("fakeu", fake.program + " -u %U");
        EditHarness h;
        // The script's path is known only at run time, so a leading '<' in the table marks where
        // it is to be used.
        const std::string editor1 = c.editor1[0] == '<' ? fake.program : c.editor1;
        // The secondary editor is set in every case, so the first two also show that the primary
        // one has precedence.
        UseEditors(h, fake, editor1, "fakeu", c.exclude);
        h.action(command::kGoToEditor).trigger();
        std::vector<std::string> expected = c.expected;
        // The path comes last: the %f case expects "-f" and then the path. Comparing whole lists
        // rules out extra arguments.
        expected.push_back(h.file->Path());
        EXPECT_EQ(fake.Arguments(), expected);
    }
}

TEST(ExternalEditor, GoToEditorIsDisabledWithoutAnEditorAndWhileATitleIsEdited) {
    FakeEditor fake;
    fake.Entry("fakef", fake.program + " %f");
    EditHarness h;
    // The exclusion list names the harness's own file, which takes it from the primary editor.
    UseEditors(h, fake, "fakef", "", "demo.c");
    EXPECT_FALSE(h.action(command::kGoToEditor).isEnabled()); // excluded, no secondary
    UseEditors(h, fake, "fakef", "");
    EXPECT_TRUE(h.action(command::kGoToEditor).isEnabled());
    h.Click(h.file->ContentsLines() + 2);
    h.Key(Qt::Key_Insert);
    ASSERT_TRUE(h.view().editing());
    // Needed before the state is read, since h.action updates the commands only when it falls back
    // to the main frame's action.
    h.mainFrame->UpdateCommands();
    EXPECT_FALSE(h.action(command::kGoToEditor).isEnabled());
    h.action(command::kGoToEditor).trigger();
    // Gives a process started by mistake time to leave its report before its absence is checked.
    QTest::qWait(200);
    EXPECT_FALSE(std::filesystem::exists(fake.seen));
    // Unusable settings leave no editor at all.
    UseEditors(h, fake, "nosuch", "fakef");
    // The title edit must end first; otherwise it would disable the command by itself and the
    // check would say nothing about the settings.
    h.Key(Qt::Key_Escape);
    h.mainFrame->UpdateCommands();
    EXPECT_FALSE(h.action(command::kGoToEditor).isEnabled());
}

TEST(ExternalEditor, AProgramGoneSinceTheSetupIsNoCrashAndNoMessage) {
    FakeEditor fake;
    EditHarness h;
    UseEditors(h, fake, fake.program, "");
    // Removed after the settings were loaded, so the loss is met at the launch and not during the
    // setup.
    std::filesystem::remove(fake.program);
    h.action(command::kGoToEditor).trigger();
    QTest::qWait(100);
    EXPECT_TRUE(h.Messages().empty());
    EXPECT_FALSE(std::filesystem::exists(fake.seen));
}

} // namespace
} // namespace marlinde

namespace marlinde {
namespace {

TEST(EditorSetupDialog, OkChecksTheListAndBothEditorsBeforeWritingThem) {
    FakeEditor fake;
    fake.Entry("fakef", fake.program + " %f");
    EditHarness h;
    h.app->SetXdgDirectories(fake.Dirs());
    ZEditorSetupDialog dialog(*h.app);
    // The edit fields are found by object name, such as "ctl1112". Here 1112 holds the primary
    // editor, 1114 the secondary and 1006 the exclusion list.
    auto field = [&](int id) {
        return dialog.findChild<QLineEdit*>(QStringLiteral("ctl%1").arg(id));
    };
    ASSERT_TRUE(field(1112) && field(1114) && field(1006));
    EXPECT_EQ(field(1112)->text(), QString());
    // An untouched profile shows "txtfile" as the secondary editor, while the primary has no
    // default.
    EXPECT_EQ(field(1114)->text(), QStringLiteral("txtfile"));
    dialog.show();

    // Entries, the message OK gives (0: accepted).
    struct Case {
        // A missing path and an unknown entry name give different messages: 1136 and 1141 for the
        // primary editor, 1137 and 1142 for the secondary. In the 1145 case the editor is usable,
        // as the last case shows, so the list is what is refused.
        std::string primary, secondary, exclude;
        int message;
    } cases[] = {
        {"fakef", "", "*.c a+b.c", 1145},
        {"/no/such/editor", "", "", 1136},
        {"nosuch", "", "", 1141},
        {"", "/no/such/editor", "", 1137},
        {"", "nosuch", "", 1142},
        {" fakef", "fakef", "*.h", 1141}, // entered exactly: no trimming
        {"fakef", "", "*.h  make*", 0},
    };
    // One dialog serves all cases. A refusal leaves it open for the next, so the accepted case has
    // to be the last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.primary + " | " + c.secondary + " | " + c.exclude);
        // Without this the messages of earlier cases would be counted again.
        h.prompts.Clear();
        field(1112)->setText(QString::fromStdString(c.primary));
        field(1114)->setText(QString::fromStdString(c.secondary));
        field(1006)->setText(QString::fromStdString(c.exclude));
        QTest::keyClick(&dialog, Qt::Key_Return);
        if (c.message != 0) {
            EXPECT_EQ(h.Messages(), std::vector<int>{c.message});
            EXPECT_EQ(h.prompts.questions()[0].icon, PromptIcon::Exclamation);
            EXPECT_TRUE(dialog.isVisible());
            // A refused OK must leave the profile as it was.
            EXPECT_EQ(h.app->GetProfileString("Options", "Editor1"), "");
        } else {
            EXPECT_TRUE(h.Messages().empty());
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
    EXPECT_EQ(h.app->GetProfileString("Options", "Editor1"), "fakef");
    // The default passed here differs from the expected result, which proves that the empty value
    // was really stored.
    EXPECT_EQ(h.app->GetProfileString("Options", "Editor2", "txtfile"), "");
    // The list is kept as typed, with both spaces.
    EXPECT_EQ(h.app->GetProfileString("Options", "ExcludeFiles"), "*.h  make*");
    // Loaded at once: the primary editor now takes the file.
    EXPECT_EQ(h.app->editors().primary().arguments.front(), fake.program);
    EXPECT_TRUE(h.app->editors().IsEditorAvailable("demo.c"));
    // "demo.h" matches "*.h" and there is no secondary editor to take it, while "demo.c" goes to
    // the primary.
    EXPECT_FALSE(h.app->editors().IsEditorAvailable("demo.h"));
}

} // namespace
} // namespace marlinde
