#include "../EditViewHarness.h"
#include "../PrintBesideWindowHarness.h"
#include "ScreensSupport.h"

#include <QPainter>
#include <QWhatsThis>

namespace marlinde {
namespace {

using test::EditHarness;

// Writes the picture to the screens folder and checks it is not blank.
void Save(const QImage& image, const char* name) {
    EXPECT_TRUE(test::SaveImage(image, name)) << name << " is blank or not written";
}

TEST(EditWindowScreens, ColourMonochromeTitleBarAndRefusedTitle) {
    for (bool mono : {false, true}) {
        EditHarness h(test::TopicsSource(), 20, 1, mono ? "Monochrome=1\n" : "");
        h.Click(h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kTopicBreak));
        Save(h.frame->grab().toImage(), mono ? "edit-monochrome" : "edit-colour-topic-selected");
        if (mono)
            continue;
        h.Click(h.Find(PageModel::kTextLine, h.file->ContentsLines() + 6));
        h.Key(Qt::Key_Insert);
        h.Key(Qt::Key_Up); // the page-break line being edited comes into view
        h.Key(Qt::Key_Up);
        Save(h.frame->grab().toImage(), "edit-title-under-construction");
        h.TypeTitle(QStringLiteral("Has /* in it"));
        h.Key(Qt::Key_Return);
        ASSERT_EQ(h.Messages(), std::vector<int>{1140});
        // The window with the message the refusal shows beside it.
        Save(test::WithMessage(h.frame->grab().toImage(), 1140), "edit-title-refused");
    }
}

// The main frame with the help bubble it shows drawn over it, the bubble
// then closed; false when no bubble shows.
bool WithHelpBubble(QWidget& frame, QImage* picture) {
    QWidget* bubble = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QWhatsThat"))
            bubble = w;
    if (bubble == nullptr)
        return false;
    *picture = frame.grab().toImage();
    QPainter p(picture);
    p.drawImage(frame.mapFromGlobal(bubble->pos()), bubble->grab().toImage());
    p.end();
    QWhatsThis::hideText();
    return true;
}

// Context help over the page range bar: the main frame with its topic shown
// where the click was.
TEST(EditWindowScreens, ContextHelpOverThePageRangeBar) {
    EditHarness h;
    h.ActivateEditWindow();
    h.mainFrame->UpdateCommands();
    QApplication::processEvents();
    h.mainFrame->Action(ZMainFrame::kContextHelp)->trigger();
    QWidget& bar = *h.frame->pageRangeBar();
    const QPoint at(bar.width() * 2 / 3, bar.height() / 2);
    QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
    QImage both;
    ASSERT_TRUE(WithHelpBubble(*h.mainFrame, &both));
    Save(both, "edit-context-help");
}

// F1 with the caret in the page range box: that box's topic beside it.
TEST(EditWindowScreens, HelpOnTheFocusedPageRangeBox) {
    EditHarness h;
    h.ActivateEditWindow();
    QApplication::processEvents();
    QLineEdit* range = h.frame->pageRangeBar()->editBox();
    range->setFocus();
    h.mainFrame->UpdateCommands();
    QTest::keyClick(range, Qt::Key_F1);
    QApplication::processEvents();
    QImage both;
    ASSERT_TRUE(WithHelpBubble(*h.mainFrame, &both));
    Save(both, "edit-f1-page-range-box");
}

// The editing window repainted while another file prints: it shows the
// lines it read before, with the progress dialog over the main frame.
TEST(EditWindowScreens, RepaintedWhileAnotherFilePrints) {
    EditHarness h;
    h.view().ScrollTo(h.file->ContentsLines() + 4);
    h.viewport()->repaint(); // what the window last read: the whole screen
    test::PrintBesideWindow print(h);
    bool saved = false;
    print.Print(true, [&](int page) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (page != 1 || dialog == nullptr)
            return;
        h.viewport()->repaint();
        QImage both = h.mainFrame->grab().toImage();
        QPainter p(&both);
        p.drawImage(h.mainFrame->mapFromGlobal(dialog->pos()), dialog->grab().toImage());
        p.end();
        Save(both, "edit-repainted-during-print");
        saved = true;
    });
    EXPECT_TRUE(saved);
}

} // namespace
} // namespace marlinde
