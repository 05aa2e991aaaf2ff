#include "EditViewHarness.h"

#include "engine/PageBreak.h"
#include "engine/ZPageIterator.h"

#include <QPushButton>

namespace marlinde {
namespace {

using test::EditHarness;

// A C file of six plain pages at 20 lines a page.
std::string SixPages() {
    std::string s;
    for (int i = 1; i <= 114; ++i)
        s += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    return s;
}

struct RangeBar : EditHarness {
    RangeBar() : EditHarness(SixPages()) {}
    ZPageRangeBar& bar() const { return *frame->pageRangeBar(); }
    QPushButton& mode() const { return *bar().modeButton(); }
    QLineEdit& box() const { return *bar().editBox(); }
    std::string Manual() const { return file->FormatSelection(kManualPagesOnly); }
    // Switches to Manual and types `text` into the edit box.
    void Type(const QString& text) {
        if (bar().IsAuto())
            mode().click();
        box().selectAll();
        QTest::keyClicks(&box(), text);
    }
    // A text line of the first page.
    std::uint32_t TextLine() const { return LineWith("int v3 ="); }
};

TEST(ZPageRangeBar, ManualShowsNoPagesTakesTheCaretAndAClickInTheViewCommitsTheRange) {
    RangeBar h;
    ASSERT_EQ(h.file->FormatSelection(kAllPages), "1-6 (6)");
    EXPECT_EQ(h.mode().text(), QStringLiteral("Auto"));
    EXPECT_EQ(h.box().text(), QStringLiteral("1-6 (6)")); // the changed pages
    EXPECT_TRUE(h.box().isReadOnly());

    h.mode().click();
    EXPECT_EQ(h.mode().text(), QStringLiteral("Manual"));
    EXPECT_EQ(h.file->PrintSelection(), kManualPages);
    EXPECT_FALSE(h.box().isReadOnly());
    EXPECT_TRUE(h.box().hasFocus());
    // No manual pages yet: the box is cleared for typing and still shows "(0)".
    EXPECT_EQ(h.box().placeholderText(), QStringLiteral("(0)"));
    EXPECT_TRUE(h.box().text().isEmpty());
    EXPECT_FALSE(h.bar().ShowsSelection());

    QTest::keyClicks(&h.box(), QStringLiteral("5 2-3"));
    EXPECT_TRUE(h.bar().RangeEditing());
    EXPECT_TRUE(h.bar().ShowsSelection());
    h.Click(h.TextLine());
    QApplication::processEvents();
    EXPECT_EQ(h.box().text(), QStringLiteral("2-3 5 (3)"));
    EXPECT_EQ(h.Manual(), "2-3 5 (3)");
    EXPECT_FALSE(h.bar().RangeEditing());
    EXPECT_EQ(h.view().selectedLine(), h.TextLine()); // the click itself went on
    EXPECT_TRUE(h.view().hasFocus());
    EXPECT_TRUE(h.Messages().empty());

    // Entering the box again offers the range without its count.
    h.box().setFocus(Qt::TabFocusReason);
    EXPECT_EQ(h.box().text(), QStringLiteral("2-3 5 "));
    EXPECT_EQ(h.box().selectedText(), h.box().text());

    // Auto again shows the changed pages, read-only, and the focus goes back;
    // the manual pages are kept for the next Manual.
    h.mode().click();
    EXPECT_EQ(h.mode().text(), QStringLiteral("Auto"));
    EXPECT_EQ(h.box().text(), QStringLiteral("1-6 (6)"));
    EXPECT_EQ(h.file->PrintSelection(), kChangedPages);
    EXPECT_TRUE(h.view().hasFocus());
    h.mode().click();
    EXPECT_EQ(h.box().placeholderText(), QStringLiteral("2-3 5 (3)"));
}

TEST(ZPageRangeBar, EnterAndLeavingTheBoxCommitTooAndAFileKeepsItsModeInANewWindow) {
    for (const char* how : {"Enter", "Tab"}) {
        SCOPED_TRACE(how);
        RangeBar h;
        h.Type(QStringLiteral("4 6"));
        if (std::string(how) == "Enter") {
            QTest::keyClick(&h.box(), Qt::Key_Return);
        } else {
            h.view().setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        EXPECT_EQ(h.Manual(), "4 6 (2)");
        EXPECT_EQ(h.box().text(), QStringLiteral("4 6 (2)"));
        EXPECT_TRUE(h.view().hasFocus());

        delete h.frame.data();
        ASSERT_EQ(OpenFileDisplay(*h.app, *h.file, 0, &h.host()), 0);
        h.frame = EditFrameOf(*h.file);
        EXPECT_EQ(h.mode().text(), QStringLiteral("Manual"));
        EXPECT_EQ(h.box().text(), QStringLiteral("4 6 (2)"));
    }
}

TEST(ZPageRangeBar, ARejectedRangeKeepsItsTextAndTheCaretOnTheErrorAndBlocksTheWindow) {
    struct Case {
        const char* text;
        int caret;
    };
    // A second number below the first; a page the file does not have; not a
    // number at all.
    for (const Case& c : {Case{"5-3", 2}, Case{"2 9", 2}, Case{"1-x", 2}}) {
        SCOPED_TRACE(c.text);
        RangeBar h;
        h.Type(QStringLiteral("2"));
        QTest::keyClick(&h.box(), Qt::Key_Return);
        ASSERT_EQ(h.Manual(), "2 (1)");
        h.Type(QString::fromLatin1(c.text));
        QTest::keyClick(&h.box(), Qt::Key_Return);
        EXPECT_EQ(h.Messages(), std::vector<int>{1056});
        EXPECT_EQ(h.box().text(), QString::fromLatin1(c.text));
        EXPECT_EQ(h.box().cursorPosition(), c.caret);
        EXPECT_TRUE(h.box().hasFocus());
        EXPECT_EQ(h.Manual(), "2 (1)"); // the selection stays as it was
    }

    RangeBar h;
    h.Type(QStringLiteral("5-3"));
    QTest::keyClick(&h.box(), Qt::Key_Return);
    ASSERT_EQ(h.Messages().size(), 1u);
    // A click in the view: refused with the message again, nothing selected.
    h.Click(h.TextLine());
    QApplication::processEvents();
    EXPECT_EQ(h.Messages().size(), 2u);
    EXPECT_EQ(h.view().selectedLine(), ZEditView::kNone);
    EXPECT_EQ(h.box().cursorPosition(), 2);
    EXPECT_TRUE(h.box().hasFocus());
    // Closing the window and To Parent Directory wait for the correction.
    h.action(command::kFileClose).trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(h.frame.isNull());
    EXPECT_TRUE(h.frame->isVisible());
    EXPECT_EQ(h.Messages().size(), 3u);
    h.action(command::kToParentDirectory).trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(h.frame.isNull());
    EXPECT_TRUE(h.frame->isVisible());
    EXPECT_EQ(h.area().activeSubWindow(), h.frame.data());
    EXPECT_EQ(h.Messages().size(), 4u);
    // Through a refresh the rejected text stays.
    h.bar().Refresh(false);
    EXPECT_EQ(h.box().text(), QStringLiteral("5-3"));

    // Corrected, the range goes in and the window closes.
    h.box().setText(QStringLiteral("3-5"));
    QTest::keyClick(&h.box(), Qt::Key_Return);
    EXPECT_EQ(h.Manual(), "3-5 (3)");
    EXPECT_EQ(h.box().text(), QStringLiteral("3-5 (3)"));
    h.action(command::kFileClose).trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(h.frame.isNull());
    EXPECT_EQ(h.Messages().size(), 4u);
}

TEST(ZPageRangeBar, WhileARangeIsTypedTheEditingKeysWaitAndUndoIsTheBoxs) {
    RangeBar h;
    h.Click(h.TextLine());
    ASSERT_TRUE(h.action(command::kAddUpdatePageBreak).isEnabled());
    h.Type(QStringLiteral("2"));
    QTest::keyClicks(&h.box(), QStringLiteral("-4"));
    h.frame->UpdateCommands();
    EXPECT_FALSE(h.action(command::kAddUpdatePageBreak).isEnabled());
    QTest::keyClick(&h.box(), Qt::Key_Insert);
    EXPECT_FALSE(h.view().editing());
    ASSERT_TRUE(h.action(command::kUndo).isEnabled());
    h.action(command::kUndo).trigger();
    EXPECT_TRUE(h.box().text().isEmpty()); // the typing is undone, not the history
    QTest::keyClicks(&h.box(), QStringLiteral("2"));
    QTest::keyClick(&h.box(), Qt::Key_Return);
    EXPECT_EQ(h.Manual(), "2 (1)");
    EXPECT_TRUE(h.Messages().empty());
}

} // namespace
} // namespace marlinde
