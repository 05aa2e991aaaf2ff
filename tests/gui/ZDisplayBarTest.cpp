/*
 * Checks how the display bar shares the room right of its buttons between a description and a page
 * field. The layout arithmetic is tested first as a pure function over plain numbers, then the
 * live bar inside a shown frame, where short waits let Qt deliver layout and paint events before
 * the state is read.
 */
#include "shell/ZDisplayBar.h"
#include "FrameTestSupport.h"

#include <QAction>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

using Input = ZDisplayBar::LayoutInput;

// Fixes the widths the cases count with: a description needs at least 40 pixels and the page field
// takes 70, both including a 2-pixel inset at each side.
Input Free(int left, int right, int text, bool page) {
    Input in;
    in.freeLeft = left;
    in.freeRight = right;
    in.top = 2;
    in.bottom = 24;
    in.textWidth = text;
    in.minWidth = 40;
    in.pageWidth = 70;
    in.pageConsidered = page;
    return in;
}

TEST(ZDisplayBarLayout, Cases) {
    struct Case {
        const char* what;
        Input in;
        bool description;
        bool page;
        int descriptionLeft; // before the 2-pixel inset; -1 when not checked
    } cases[] = {
        {"narrower than the minimum width", Free(300, 339, 10, false), false, false, -1},
        {"exactly the minimum width", Free(300, 340, 36, false), true, false, 300},
        {"a text narrower than the minimum", Free(300, 600, 10, false), false, false, -1},
        {"a short text sits at the right", Free(300, 600, 100, false), true, false, 496},
        {"a long text starts at the buttons", Free(300, 600, 900, false), true, false, 300},
        {"page field beside a short text", Free(300, 600, 100, true), true, true, 426},
        {"page field takes the room the text needs", Free(300, 400, 100, true), false, true, -1},
        {"no room for the page field", Free(300, 360, 0, true), false, false, -1},
    };
    // For a text of 100 in 300 to 600, the description takes 104 with its insets and starts at
    // 496. With the page field, the right end moves to 530 and the start to 426. In 300 to 400 the
    // page field leaves only 30, under the minimum of 40, so the description goes.
    for (const Case& c : cases) {
        const auto r = ZDisplayBar::Layout(c.in);
        EXPECT_EQ(r.showDescription, c.description) << c.what;
        EXPECT_EQ(r.showPage, c.page) << c.what;
        if (c.descriptionLeft >= 0) {
            EXPECT_EQ(r.description.left(), c.descriptionLeft + 2) << c.what;
        }
        // QRect::right() is the last pixel inside, hence the extra 1: with a right end of 600 the
        // field ends at 597, and its width of 66 makes it start at 532.
        if (r.showPage) {
            // The page field is the right end, inset, and the description
            // ends where it begins.
            EXPECT_EQ(r.page.right(), c.in.freeRight - 1 - 2) << c.what;
            EXPECT_EQ(r.page.width(), c.in.pageWidth - 4) << c.what;
            if (r.showDescription) {
                EXPECT_LT(r.description.right(), r.page.left()) << c.what;
            }
        }
        if (r.showDescription) {
            EXPECT_GE(r.description.left(), c.in.freeLeft) << c.what;
        }
    }
}

// Counts the bar's paint events.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the bar still paints while being counted.
        return false;
    }
};

TEST(ZDisplayBar, AreasFollowTheBarWidth) {
    test::FrameFixture f;
    ZDisplayBar* bar = f.frame->displayBar();
    f.frame->resize(900, 500);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    f.frame->SetDescription(QStringLiteral("80x63, tab 4 (3 files shown)."));
    bar->SetPageFieldConsidered(true);
    bar->SetPageText(QStringLiteral("Page 12.3"));
    QTest::qWait(20);
    EXPECT_TRUE(bar->showsDescription());
    ASSERT_TRUE(bar->showsPageField());
    // At least as wide as "Page  99.99" in the bar font (less the insets).
    const QFontMetrics metrics(bar->barFont());
    // The 4 adds back the insets that pageRect leaves out.
    EXPECT_GE(bar->pageRect().width() + 4,
              metrics.horizontalAdvance(QStringLiteral("Page  99.99")));
    EXPECT_EQ(bar->descriptionMinWidth(), metrics.horizontalAdvance(QStringLiteral("00x00")) + 4);

    // Narrower than the buttons and the description's minimum: neither shows.
    int buttons = 0;
    // Adding 1 turns the last pixel of the rightmost button into the first free one.
    for (QAction* a : bar->actions())
        buttons = std::max(buttons, bar->widgetForAction(a)->geometry().right() + 1);
    f.frame->setMinimumSize(0, 0);
    bar->setMinimumWidth(0);
    // Leaves one pixel less than the description's minimum. The page field, sized for a longer
    // text, doesn't fit either.
    bar->setFixedWidth(buttons + bar->descriptionMinWidth() - 1);
    QTest::qWait(20);
    EXPECT_FALSE(bar->showsDescription());
    EXPECT_FALSE(bar->showsPageField());

    // A description is cut at 100 characters, a page text at 20.
    bar->SetDescription(QString(150, QLatin1Char('d')));
    bar->SetPageText(QString(30, QLatin1Char('p')));
    // The stored text itself is cut, even while both fields are hidden.
    EXPECT_EQ(bar->description().size(), ZDisplayBar::kMaxDescription);
    EXPECT_EQ(bar->pageText().size(), ZDisplayBar::kMaxPageText);
}

TEST(ZDisplayBar, SamePageTextTwiceRepaintsOnce) {
    test::FrameFixture f;
    ZDisplayBar* bar = f.frame->displayBar();
    f.frame->resize(900, 500);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    bar->SetPageFieldConsidered(true);
    QTest::qWait(20);
    ASSERT_TRUE(bar->showsPageField());
    // Installed only once the page field is on show, so the paints of showing and laying out the
    // bar aren't counted.
    PaintCounter counter;
    bar->installEventFilter(&counter);
    bar->SetPageText(QStringLiteral("Page 4"));
    QTest::qWait(20);
    EXPECT_EQ(counter.paints, 1);
    // The count must stay at 1 here. The different text afterwards raises it to 2, which shows the
    // counter was still working.
    bar->SetPageText(QStringLiteral("Page 4"));
    QTest::qWait(20);
    EXPECT_EQ(counter.paints, 1);
    bar->SetPageText(QStringLiteral("Page 5"));
    QTest::qWait(20);
    EXPECT_EQ(counter.paints, 2);
}

} // namespace
} // namespace marlinde
