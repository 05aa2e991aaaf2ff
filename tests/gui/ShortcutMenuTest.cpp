/*
 * Drives an edit view with simulated clicks and keys to check the pop-up that a right click opens,
 * the effect of its commands, and the caption, explanation and sample of the line properties.
 * Tests look up a display line by kind, send it through RightClick, then compare the menu's Items
 * or pass the menu to Trigger. The view's clickedLine holds what the click recorded, and the
 * property tests read it afterwards. A menu is hidden before the next click, and the code that
 * inspects the modal dialog is queued before the command that opens it.
 */
#include "EditViewHarness.h"

#include "editing/LineProperties.h"
#include "engine/PageBreak.h"
#include "engine/PageNumber.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

namespace marlinde {
namespace {

using test::EditHarness;

// Right-clicks display line n; the pop-up it opened (or none). The pop-up
// is read and closed again before anything else is clicked.
QMenu* RightClick(EditHarness& h, std::uint32_t n) {
    h.Show(n);
    QTest::mouseClick(h.viewport(), Qt::RightButton, Qt::NoModifier, h.PointOf(n));
    // A click that opens nothing leaves the previous menu's pointer here, so a non-null result
    // alone does not prove that a new pop-up appeared.
    return h.view().shortcutMenu();
}

// The pop-up's commands: object name and whether it is enabled.
std::vector<std::pair<QString, bool>> Items(QMenu* menu) {
    std::vector<std::pair<QString, bool>> items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            items.emplace_back(a->objectName(), a->isEnabled());
    return items;
}

// Needs a non-null menu. It returns void because ASSERT_NE leaves the function with a plain
// return; that ends only Trigger, and the calling test goes on.
void Trigger(QMenu* menu, int id) {
    QAction* a = menu->findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
    ASSERT_NE(a, nullptr) << id;
    // Hidden first because trigger() runs the command before returning, and 32865 stays inside a
    // modal dialog until that is closed.
    menu->hide();
    a->trigger();
}

std::vector<std::string> Titles(const ZSourceFile& file) {
    std::vector<std::string> titles;
    // Starts at the second break, so the first is never listed and must exist. The kind test
    // passes topic and group topic breaks and drops soft and hard ones.
    for (const PageBreak* b = file.FirstBreak()->next; b != nullptr; b = b->next)
        if (b->kind >= kTopicBreak)
            titles.push_back(b->title ? b->title : "");
    return titles;
}

using Item = std::pair<QString, bool>;

TEST(ShortcutMenus, EachLineKindOpensItsPopUp) {
    EditHarness h;
    // Searching from the end of the contents finds breaks and text of the body; the index line and
    // heading lookups leave the start out.
    const std::uint32_t text = h.file->ContentsLines();
    struct Case {
        std::uint32_t line;
        const char* menu;
        std::vector<Item> items;
    } cases[] = {
        {h.Find(PageModel::kPageBreakLine, text, kSoftBreak),
         "menu161SoftPage",
         {{"cmd32864", true}, {"cmd32865", true}}},
        {h.Find(PageModel::kPageBreakLine, text, kTopicBreak),
         "menu161PageBreak",
         {{"cmd32864", true}, {"cmd32866", true}, {"cmd32865", true}}},
        {h.Find(PageModel::kPageBreakLine, text, kHardBreak),
         "menu161PageBreak",
         {{"cmd32864", true}, {"cmd32866", true}, {"cmd32865", true}}},
        {h.Find(PageModel::kTextLine, text),
         "menu161TextLine",
         {{"cmd32867", true}, {"cmd32865", true}}},
        {h.Find(PageModel::kIndexLine),
         "menu161IndexLine",
         {{"cmd32868", true}, {"cmd32865", true}}},
    };
    // Taken before any click, so each pass can show that the selection stayed put while
    // clickedLine moved.
    const std::uint32_t selected = h.view().selectedLine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        QMenu* menu = RightClick(h, c.line);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(c.menu));
        EXPECT_TRUE(menu->isVisible());
        EXPECT_EQ(Items(menu), c.items);
        EXPECT_EQ(h.view().clickedLine().line, c.line);
        EXPECT_EQ(h.view().selectedLine(), selected); // a right click selects nothing
        menu->hide();
    }
    EXPECT_TRUE(h.Messages().empty());

    // Any other line of the contents: 1058 and no pop-up.
    const std::uint32_t heading = h.Find(PageModel::kHeading);
    // Compared by pointer: an unchanged pointer means that the click on the heading made no new
    // menu.
    QMenu* before = h.view().shortcutMenu();
    EXPECT_EQ(RightClick(h, heading), before);
    EXPECT_EQ(h.Messages(), std::vector<int>{1058});
}

TEST(ShortcutMenus, UpdateDeleteAndGoToActOnTheClickedLine) {
    {
        SCOPED_TRACE("Update of a soft page break opens a topic title");
        EditHarness h;
        const std::uint32_t soft =
            h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kSoftBreak);
        Trigger(RightClick(h, soft), 32864);
        ASSERT_TRUE(h.view().editing());
        h.TypeTitle(QStringLiteral("From soft"));
        h.Key(Qt::Key_Return);
        // The former soft break comes last because it lies after both titled breaks in the file.
        EXPECT_EQ(Titles(*h.file), (std::vector<std::string>{"Alpha", "Group", "From soft"}));
    }
    {
        SCOPED_TRACE("Delete removes the clicked break, not the selected one");
        EditHarness h;
        const std::uint32_t text = h.file->ContentsLines();
        // The left click selects the group break, so a Delete that acted on the selection would
        // leave "Alpha" instead of "Group".
        h.Click(h.Find(PageModel::kPageBreakLine, text, kGroupTopicBreak));
        const std::uint32_t topic = h.Find(PageModel::kPageBreakLine, text, kTopicBreak);
        Trigger(RightClick(h, topic), 32866);
        EXPECT_EQ(Titles(*h.file), std::vector<std::string>{"Group"});
    }
    {
        SCOPED_TRACE("Go to on an index line scrolls to its page");
        EditHarness h;
        const std::uint32_t index = h.Find(PageModel::kIndexLine);
        h.file->SeekDisplayLine(index);
        DisplayLine line;
        h.file->ReadDisplayLine(index, line);
        // The expected top line is worked out from the index entry's page before the command
        // scrolls the view.
        const std::uint32_t page = h.file->DisplayLineOfPage(line.indexPage);
        Trigger(RightClick(h, index), 32868);
        EXPECT_EQ(h.view().topLine(), page);
        EXPECT_TRUE(h.Messages().empty());
    }
}

TEST(ShortcutMenus, WhileATitleIsEditedOnlyGoToAndPropertiesWork) {
    EditHarness h;
    const std::uint32_t text = h.file->ContentsLines();
    h.Click(h.Find(PageModel::kTextLine, text + 3));
    h.Key(Qt::Key_Insert);
    ASSERT_TRUE(h.view().editing());
    QMenu* menu = RightClick(h, h.Find(PageModel::kPageBreakLine, text, kTopicBreak));
    ASSERT_NE(menu, nullptr);
    // Update and Delete are greyed but still listed; only the enabled flags differ from the menu
    // shown without an edit.
    EXPECT_EQ(Items(menu),
              (std::vector<Item>{{"cmd32864", false}, {"cmd32866", false}, {"cmd32865", true}}));
    menu->hide();
    menu = RightClick(h, h.Find(PageModel::kIndexLine));
    EXPECT_EQ(Items(menu), (std::vector<Item>{{"cmd32868", true}, {"cmd32865", true}}));
    menu->hide();
}

TEST(LineProperties, CaptionsCountThePageBreakLineAsLineZero) {
    EditHarness h;
    const std::uint32_t text = h.file->ContentsLines();
    const std::uint32_t topic = h.Find(PageModel::kPageBreakLine, text, kTopicBreak);
    RightClick(h, topic)->hide();
    const LineProperties topicLine = h.view().clickedLine();
    EXPECT_EQ(topicLine.kind, LineProperties::kTopic);
    // For a topic break lineText is the page number as text, which the captions below reuse.
    const std::string page = topicLine.lineText;
    EXPECT_EQ(topicLine.caption, "Topic Page Break Starting Page " + page);

    const std::uint32_t first = h.Find(PageModel::kTextLine, topic);
    RightClick(h, first)->hide();
    EXPECT_EQ(h.view().clickedLine().caption,
              "Line " + std::to_string(first - topic) + " of Page " + page);
    RightClick(h, topic + 1)->hide();
    EXPECT_EQ(h.view().clickedLine().caption, "Line 1 of Page " + page);

    const std::uint32_t soft = h.Find(PageModel::kPageBreakLine, text, kSoftBreak);
    RightClick(h, soft)->hide();
    EXPECT_NE(h.view().clickedLine().explanation.find("every 20 lines"), std::string::npos);
}

TEST(LineProperties, SampleTextIsCutToFortyCharacters) {
    LineProperties text;
    text.kind = LineProperties::kTextLine;
    text.lineText = std::string(40, 'x');
    // The limit is the smaller of the width and 40, and " ..." takes four of it: 80 gives 36 + 4,
    // and 20 gives 16 + 4. Shorter text is not padded, but still gets the dots.
    EXPECT_EQ(SampleText(text, 80), std::string(36, 'x') + " ...");
    EXPECT_EQ(SampleText(text, 20), std::string(16, 'x') + " ...");
    text.lineText = "short";
    EXPECT_EQ(SampleText(text, 40), "short ...");
    LineProperties index;
    index.kind = LineProperties::kIndexLine;
    index.lineText = "12";
    const std::string sample = SampleText(index, 40);
    // An index sample fills the whole width: "<Title> " takes cells 0 to 7, dots begin at 8, and
    // the page number "12" ends the line in cells 38 and 39.
    EXPECT_EQ(sample.size(), 40u);
    EXPECT_EQ(sample.substr(0, 9), "<Title> .");
    EXPECT_EQ(sample.substr(38), "12");
}

TEST(LineProperties, TheDialogShowsCaptionExplanationAndSample) {
    EditHarness h;
    const std::uint32_t topic =
        h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kTopicBreak);
    QString title, explanation;
    bool sample = false;
    // Queued before Trigger, which blocks while the dialog is open; the dialog's own event loop
    // runs this. The captured locals outlive it because Trigger returns only after the dialog
    // closes.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr)
            return;
        title = dialog->windowTitle();
        sample = dialog->findChild<QWidget*>(QStringLiteral("ctl1165")) != nullptr;
        if (auto* edit = dialog->findChild<QPlainTextEdit*>(QStringLiteral("ctl1120")))
            explanation = edit->toPlainText();
        // Closes the dialog; without it Trigger would not return and the test would hang.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    Trigger(RightClick(h, topic), 32865);
    EXPECT_EQ(title.toStdString(), h.view().clickedLine().caption);
    EXPECT_TRUE(explanation.startsWith(QStringLiteral("A page break assigned a title")));
    EXPECT_TRUE(sample);
}

// The sample of the properties dialog opened from line n's pop-up, grabbed
// with the dialog made wide enough for more than the sample's 40 cells.
QImage PropertiesSample(EditHarness& h, std::uint32_t n) {
    // Stays a null image of width 0 if the dialog or its sample widget is not found, which the
    // caller's width check catches.
    QImage sample;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr)
            return;
        dialog->resize(80 * h.view().characterWidth(), dialog->height());
        // Lets the resize reach the layout, so that the grab sees the sample widget at its new
        // width.
        QApplication::processEvents();
        if (auto* widget = dialog->findChild<QWidget*>(QStringLiteral("ctl1165")))
            sample = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    Trigger(RightClick(h, n), 32865);
    return sample;
}

TEST(LineProperties, TheSampleIsDrawnAsTheViewDrawsTheLine) {
    // Lines whose sample is their own display line in a view 40 characters
    // wide: a text line of 40 characters ending in " ..." and page breaks
    // titled "<Title>".
    const std::string text40 = "int an_identifier_that_runs_long = 1 ...";
    // The marked comments supply the topic, hard and group breaks. The 24 declarations after the
    // last one run past a 20-line page, which brings in a soft break.
    std::string source = "int a;\n//* <Title> */\nint b;\n//*/\n" + text40 + "\n//! <Title> */\n";
    for (int i = 0; i < 24; ++i)
        source += "int c" + std::to_string(i) + ";\n";
    // The two colours differ from each other and from black, so a sample drawn in the wrong one
    // cannot match.
    EditHarness h(source, 20, 0, "HeaderColor=128 0 128\nTextColor=0 96 0\n", "sample.c", 40);
    const std::uint32_t contents = h.file->ContentsLines();
    const struct {
        const char* what;
        std::uint32_t line;
    } cases[] = {
        {"topic", h.Find(PageModel::kPageBreakLine, contents, kTopicBreak)},
        {"hard", h.Find(PageModel::kPageBreakLine, contents, kHardBreak)},
        {"group", h.Find(PageModel::kPageBreakLine, contents, kGroupTopicBreak)},
        {"soft", h.Find(PageModel::kPageBreakLine, contents, kSoftBreak)},
        {"text", h.LineWith(text40)},
    };
    const ZEditView& v = h.view();
    const int cw = v.characterWidth();
    const int lh = v.lineHeight();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.Show(c.line);
        // Both pictures are converted to ARGB32, so the comparison depends on pixels and not on
        // the format each grab came in.
        const QImage view = h.Picture().convertToFormat(QImage::Format_ARGB32);
        // Pixel row of the line: its distance from the top line times the line height, below the
        // top of the text area. This holds only once Show has brought the line into view.
        const int top = v.textRect().top() + static_cast<int>(c.line - v.topLine()) * lh;
        const QImage sample = PropertiesSample(h, c.line);
        // Room for 40 cells, four spare cells and a two-pixel margin on both sides. At this
        // minimum the strip checked below is still 4 * cw - 1 pixels wide, so the blank check
        // cannot pass on an empty image.
        ASSERT_GE(sample.width(), 44 * cw + 4);
        // The line's 40 cells inside the two-pixel margin, pixel for pixel.
        EXPECT_EQ(sample.copy(2, 2, 40 * cw, lh), view.copy(0, top, 40 * cw, lh));
        // Nothing after them: the text was cut to make room for " ...".
        const QImage rest = sample.copy(2 + 40 * cw, 2, sample.width() - 3 - (2 + 40 * cw), lh);
        // Gathered into one flag so that a mismatch reports once per case, not once per pixel.
        bool blank = true;
        for (int y = 0; y < rest.height(); ++y)
            for (int x = 0; x < rest.width(); ++x)
                blank = blank && rest.pixel(x, y) == qRgb(255, 255, 255);
        EXPECT_TRUE(blank);
    }
}

} // namespace
} // namespace marlinde
