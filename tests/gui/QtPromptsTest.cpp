/*
 * Tests the message boxes and dialogs the shell shows to ask the user something. Because a
 * question blocks until it is answered, a handler is registered first; it inspects the open
 * dialog, presses a button or key, and the answer returned is then compared. The category question
 * is tested through an installed function, and the About dialog by its control names and version
 * text.
 */
#include "shell/QtPrompts.h"
#include "FrameTestSupport.h"
#include "app/Messages.h"
#include "shell/ZAboutDialog.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

TEST(QtPrompts, MessageBoxByKindReturnsTheChosenButton) {
    test::EnsureApplication();
    // A row holds the question to ask, what the box must look like, what to press and the answer
    // that has to come back.
    struct Case {
        int id;
        PromptButtons buttons;
        PromptIcon icon;
        QMessageBox::StandardButtons shown;
        QMessageBox::Icon shownIcon;
        QMessageBox::StandardButton press; // NoButton: Escape
        PromptAnswer answer;
    } cases[] = {
        {1017, PromptButtons::OkCancel, PromptIcon::Question, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Question, QMessageBox::Ok, PromptAnswer::Ok},
        {1017, PromptButtons::OkCancel, PromptIcon::Question, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Question, QMessageBox::NoButton, PromptAnswer::Cancel},
        // The telltale file's lock: Retry or Cancel.
        {1100, PromptButtons::RetryCancel, PromptIcon::Question,
         QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Question, QMessageBox::Retry,
         PromptAnswer::Retry},
        // The binary file: Yes (a precis), No, Cancel.
        {1096, PromptButtons::YesNoCancel, PromptIcon::Exclamation,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning,
         QMessageBox::No, PromptAnswer::No},
        {1019, PromptButtons::YesNo, PromptIcon::Exclamation, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Warning, QMessageBox::NoButton, PromptAnswer::No},
        {1097, PromptButtons::Ok, PromptIcon::Exclamation, QMessageBox::Ok, QMessageBox::Warning,
         QMessageBox::NoButton, PromptAnswer::Ok},
    };
    for (const Case& c : cases) {
        QtPrompts prompts;
        // Copied out while the box is open and checked only after Ask has returned, when the box
        // can no longer be relied on.
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        test::WhenModalShows([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            text = box->text();
            buttons = box->standardButtons();
            icon = box->icon();
            // Escape gives the answer that declines: Cancel beside Ok, and No beside Yes. Where Ok
            // is the only button, Escape counts as Ok.
            if (c.press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.press)->click();
        });
        EXPECT_EQ(prompts.Ask(MessageOf(c.id), c.buttons, c.icon, "MAIN.C", "3 pages"), c.answer)
            << c.id;
        // The box must show the message with both arguments filled in, exactly as FormatMessage
        // builds it.
        EXPECT_EQ(text, QString::fromStdString(FormatMessage(c.id, "MAIN.C", "3 pages"))) << c.id;
        EXPECT_EQ(buttons, c.shown) << c.id;
        EXPECT_EQ(icon, c.shownIcon) << c.id;
    }
}

TEST(QtPrompts, EnterTakesTheFirstButton) {
    test::EnsureApplication();
    QtPrompts prompts;
    // The key goes to the box itself and not to a button, so this tests which button is the
    // default. For Retry and Cancel that is Retry.
    test::WhenModalShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(prompts.Ask(MessageId::TelltaleNotAvailable, PromptButtons::RetryCancel,
                          PromptIcon::Question, "/src"),
              PromptAnswer::Retry);
}

TEST(QtPrompts, CategoryDialogIsTheInstalledOne) {
    test::EnsureApplication();
    QtPrompts prompts;
    CategoryRequest request;
    EXPECT_FALSE(prompts.AskCategory(request)); // none installed: cancelled
    // The installed function receives the request itself, and its result becomes the answer. Here
    // it accepts only the extension "xyz", which the request is given before the second call.
    prompts.SetCategoryDialog([](CategoryRequest& r) { return r.extension == "xyz"; });
    request.extension = "xyz";
    EXPECT_TRUE(prompts.AskCategory(request));
}

TEST(ZAboutDialog, NamesTheProductAndItsVersion) {
    test::EnsureApplication();
    ZAboutDialog about;
    EXPECT_EQ(about.objectName(), QStringLiteral("dlg120"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Marlinde"));
    // The dialog's controls are found by object name, so renaming them breaks this lookup even if
    // the dialog looks the same.
    auto* line = about.findChild<QLabel*>(QStringLiteral("ctl1001"));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("Marlinde Version " MARLINDE_VERSION));
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("ctl1"));
    ASSERT_NE(ok, nullptr);
    // Return must reach the dialog from inside exec, so the handler is queued before that call.
    test::WhenModalShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
}

} // namespace
} // namespace marlinde
