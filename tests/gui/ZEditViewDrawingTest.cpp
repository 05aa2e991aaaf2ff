#include "EditViewHarness.h"

#include "dialogs/ZColorsDialog.h"
#include "engine/PageBreak.h"
#include "print/HouseFonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace marlinde {
namespace {

using test::EditHarness;

// The colour classes the view draws with.
enum class Class { Paper, Text, Comment, Bold, Header, Highlight, HighlightText, Other };

struct Palette {
    std::vector<std::pair<Class, QColor>> colours;
    explicit Palette(bool mono) {
        colours = {{Class::Paper, Qt::white}, {Class::Text, QColor(0, 0, 0)}};
        if (!mono) {
            colours.push_back({Class::Comment, QColor(0, 128, 0)});
            colours.push_back({Class::Bold, QColor(255, 0, 0)});
            colours.push_back({Class::Header, QColor(0, 0, 255)});
        }
        const QPalette p = QApplication::palette();
        colours.push_back({Class::Highlight, p.color(QPalette::Active, QPalette::Highlight)});
        colours.push_back(
            {Class::HighlightText, p.color(QPalette::Active, QPalette::HighlightedText)});
    }
    const QColor& Colour(Class c) const {
        for (const auto& [k, colour] : colours)
            if (k == c)
                return colour;
        return colours.front().second;
    }
    // The class of a pixel drawn over `background`: glyph edges blend a
    // colour into the background, so the colour is the one that explains
    // the pixel as such a blend best.
    Class Of(QRgb pixel, Class background) const {
        const QColor& b = Colour(background);
        const double pr = qRed(pixel) - b.red(), pg = qGreen(pixel) - b.green(),
                     pb = qBlue(pixel) - b.blue();
        if (pr * pr + pg * pg + pb * pb < 30 * 30)
            return background;
        Class best = Class::Other;
        double bestResidual = 1e18;
        for (const auto& [c, colour] : colours) {
            // Nothing is drawn in the paper's colour: on a highlight, white
            // is the highlight text colour.
            if (c == background || c == Class::Paper)
                continue;
            const double cr = colour.red() - b.red(), cg = colour.green() - b.green(),
                         cb = colour.blue() - b.blue();
            const double length = cr * cr + cg * cg + cb * cb;
            if (length == 0)
                continue;
            const double a = std::clamp((pr * cr + pg * cg + pb * cb) / length, 0.0, 1.0);
            const double rr = pr - a * cr, rg = pg - a * cg, rb = pb - a * cb;
            const double residual = rr * rr + rg * rg + rb * rb;
            if (residual < bestResidual) {
                best = c;
                bestResidual = residual;
            }
        }
        return bestResidual < 40 * 40 ? best : Class::Other;
    }
};

// How many pixels of each class a rectangle of the picture has.
std::map<Class, int> Census(const QImage& image, const Palette& palette, const QRect& area,
                            Class background = Class::Paper) {
    std::map<Class, int> count;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++count[palette.Of(image.pixel(x, y), background)];
    return count;
}

struct Cells {
    const ZEditView& view;
    // The strip of display line n from column `from` to `to` (exclusive).
    QRect Strip(std::uint32_t n, int from, int to) const {
        const int top =
            view.textRect().top() + static_cast<int>(n - view.topLine()) * view.lineHeight();
        return QRect(from * view.characterWidth(), top, (to - from) * view.characterWidth(),
                     view.lineHeight());
    }
    int RuleY(std::uint32_t n) const { return Strip(n, 0, 1).top() + view.lineHeight() / 2; }
};

TEST(ZEditViewDrawing, LinesShowTheirColourClassesAndTheSelection) {
    EditHarness h;
    const Palette palette(false);
    const Cells cells{h.view()};
    const int cw = h.view().characterWidth();
    const std::uint32_t contents = h.file->ContentsLines();
    const std::uint32_t topic = h.Find(PageModel::kPageBreakLine, contents, kTopicBreak);
    const std::uint32_t hard = h.Find(PageModel::kPageBreakLine, contents, kHardBreak);
    const std::uint32_t group = h.Find(PageModel::kPageBreakLine, contents, kGroupTopicBreak);
    const std::uint32_t comment = h.LineWith("return 1; /* one */");
    const std::uint32_t heading = h.LineWith("static int alpha(void)");
    QImage image = h.Picture();

    // Page-break rules in the header colour: solid for topics (two pixels
    // for group topics), dashed for hard page breaks.
    const int ruleFrom = 4 * cw, ruleTo = 30 * cw;
    auto rule = [&](std::uint32_t n, int dy, Class background = Class::Paper) {
        return Census(image, palette, QRect(ruleFrom, cells.RuleY(n) + dy, ruleTo - ruleFrom, 1),
                      background);
    };
    EXPECT_EQ(rule(topic, 0)[Class::Header], ruleTo - ruleFrom);
    EXPECT_EQ(rule(topic, 1)[Class::Header], 0);
    EXPECT_EQ(rule(group, 0)[Class::Header] + rule(group, -1)[Class::Header] +
                  rule(group, 1)[Class::Header],
              2 * (ruleTo - ruleFrom));
    const auto dashed = rule(hard, 0);
    EXPECT_GT(dashed.at(Class::Header), (ruleTo - ruleFrom) / 3);
    EXPECT_GT(dashed.at(Class::Paper), 0);
    // The title after the rule, the number before it, in the header colour.
    EXPECT_GT(Census(image, palette, cells.Strip(topic, 55, 60))[Class::Header], 0);
    EXPECT_GT(Census(image, palette, cells.Strip(topic, 0, 1))[Class::Header], 0);

    // "    return 1; " in the text colour, "/* one */" in the comment colour.
    const auto code = Census(image, palette, cells.Strip(comment, 0, 14));
    const auto note = Census(image, palette, cells.Strip(comment, 14, 23));
    EXPECT_GT(code.count(Class::Text) ? code.at(Class::Text) : 0, 0);
    EXPECT_EQ(code.count(Class::Comment), 0u);
    EXPECT_GT(note.count(Class::Comment) ? note.at(Class::Comment) : 0, 0);
    EXPECT_EQ(note.count(Class::Text), 0u);
    // A function heading in the bold colour.
    const auto bold = Census(image, palette, cells.Strip(heading, 0, 22));
    EXPECT_GT(bold.count(Class::Bold) ? bold.at(Class::Bold) : 0, 0);
    EXPECT_EQ(bold.count(Class::Text), 0u);

    // A selected text line: highlight behind its characters, none past them.
    h.Click(comment);
    image = h.Picture();
    auto selected = Census(image, palette, cells.Strip(comment, 0, 23), Class::Highlight);
    EXPECT_GT(selected[Class::Highlight], 0);
    EXPECT_GT(selected[Class::HighlightText], 0);
    EXPECT_EQ(selected[Class::Paper] + selected[Class::Comment] + selected[Class::Text], 0);
    EXPECT_EQ(Census(image, palette, cells.Strip(comment, 24, 60))[Class::Highlight], 0);

    // A selected topic page-break line: the gap highlighted, the rule in the
    // highlight text colour, number and title as before.
    h.Click(topic);
    image = h.Picture();
    EXPECT_EQ(rule(topic, 0, Class::Highlight)[Class::HighlightText], ruleTo - ruleFrom);
    EXPECT_EQ(rule(topic, 2, Class::Highlight)[Class::Highlight], ruleTo - ruleFrom);
    EXPECT_GT(Census(image, palette, cells.Strip(topic, 55, 60))[Class::Header], 0);
}

TEST(ZEditViewDrawing, ASelectedBlankLineIsABarOfTheLineWidth) {
    for (int width : {40, 60}) {
        EditHarness h("int a;\n\nint b;\n", 20, 0, {}, "blank.c", width);
        const Palette palette(false);
        const Cells cells{h.view()};
        const std::uint32_t blank = h.LineWith("int a;") + 1;
        ASSERT_EQ(h.Text(blank), "");
        QImage image = h.Picture();
        EXPECT_EQ(Census(image, palette, cells.Strip(blank, 0, width))[Class::Paper],
                  width * h.view().characterWidth() * h.view().lineHeight());
        h.Click(blank);
        image = h.Picture();
        const int y = cells.Strip(blank, 0, 1).center().y();
        const int bar = width * h.view().characterWidth();
        EXPECT_EQ(Census(image, palette, QRect(0, y, bar, 1))[Class::Highlight], bar);
        EXPECT_EQ(palette.Of(image.pixel(bar, y), Class::Paper), Class::Paper);
    }
}

TEST(ZEditViewDrawing, ARuleIsNeverShorterThanThreeCharacters) {
    // A window nine characters wide: "10", three rule characters, then
    // "Group" past the width the rule fills.
    EditHarness h;
    ZEditView& v = h.view();
    const int cw = v.characterWidth();
    for (int i = 0; i < 3; ++i)
        h.frame->resize(h.frame->width() - (v.viewport()->width() - (9 * cw + cw / 2)),
                        h.frame->height());
    ASSERT_EQ(v.textRect().width() / cw, 9);
    const Palette palette(false);
    const Cells cells{v};
    const std::uint32_t group =
        h.Find(PageModel::kPageBreakLine, h.file->ContentsLines(), kGroupTopicBreak);
    h.Show(group);
    const QImage image = h.Picture();
    const int y = cells.RuleY(group);
    EXPECT_EQ(Census(image, palette, QRect(2 * cw, y, 3 * cw, 1))[Class::Header], 3 * cw);
    EXPECT_LT(Census(image, palette, QRect(5 * cw, y, cw, 1))[Class::Header], cw);
    EXPECT_GT(Census(image, palette, cells.Strip(group, 5, 9))[Class::Header], 0);
}

TEST(ZEditViewDrawing, MonochromeDrawsCommentsItalicAndHeadingsBold) {
    EditHarness h(test::TopicsSource(), 20, 0, "Monochrome=1\n");
    ASSERT_TRUE(h.view().monochrome());
    const Cells cells{h.view()};
    const QImage image = h.Picture();
    const QFont text = ZEditView::ScreenFont(h.app->font(FontId::TextMono));
    const int ascent = QFontMetrics(text).ascent();
    // The run drawn alone in a font, where the view draws it.
    auto drawn = [&](const QRect& strip, const QString& run, const QFont& font) {
        QImage expected(strip.size(), QImage::Format_ARGB32);
        expected.fill(Qt::white);
        QPainter p(&expected);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(0, ascent), run);
        p.end();
        return expected;
    };
    const QFont italic = ZEditView::ScreenFont(h.app->font(FontId::CommentMono));
    const QFont bold = ZEditView::ScreenFont(h.app->font(FontId::BoldMono));
    ASSERT_TRUE(italic.italic());
    ASSERT_GE(bold.weight(), QFont::DemiBold);

    const QRect comment = cells.Strip(h.LineWith("return 1; /* one */"), 14, 23);
    const QImage shown = image.copy(comment).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shown, drawn(comment, QStringLiteral("/* one */"), italic));
    EXPECT_NE(shown, drawn(comment, QStringLiteral("/* one */"), text));

    const QRect heading = cells.Strip(h.LineWith("static int alpha(void)"), 0, 22);
    const QImage strong = image.copy(heading).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(strong, drawn(heading, QStringLiteral("static int alpha(void)"), bold));
    EXPECT_NE(strong, drawn(heading, QStringLiteral("static int alpha(void)"), text));
}

// Whether `part` appears in `whole` with its corner within `reach` pixels of
// the top left.
bool Contains(const QImage& whole, const QImage& part, int reach) {
    for (int y = 0; y <= reach; ++y)
        for (int x = 0; x <= reach; ++x)
            if (whole.copy(QRect(QPoint(x, y), part.size())) == part)
                return true;
    return false;
}

TEST(ZEditViewDrawing, TheColoursExampleIsDrawnAsTheViewDrawsItsLines) {
    const std::string colours = "HeaderColor=128 0 128\nBoldColor=0 128 128\n"
                                "TextColor=128 128 0\nCommentColor=0 0 128\n";
    // The example's lines as display lines of a file: a heading (its topic
    // names it), text and a comment line.
    EditHarness h("//* Function */\nHighlighted Function()\n{\nNormal text\n// Comments \n}\n", 20,
                  0, colours, "example.c", 60, true);
    const QImage view = h.Picture().convertToFormat(QImage::Format_ARGB32);
    ZColorsDialog dialog(*h.app);
    dialog.show();
    QWidget* example = dialog.findChild<QWidget*>(QStringLiteral("ctl1164"));
    ASSERT_NE(example, nullptr);
    const QImage shown = example->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int lh = h.view().lineHeight();
    const struct {
        const char* text;
        int columns;
    } lines[] = {{"Highlighted Function()", 22}, {"Normal text", 11}, {"// Comments", 11}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(lines[i].text);
        const QImage strip =
            view.copy(Cells{h.view()}.Strip(h.LineWith(lines[i].text), 0, lines[i].columns));
        // The example's line i + 1 (under the page-break line), in its margin.
        const QImage below = shown.copy(0, (i + 1) * lh, shown.width(), shown.height());
        EXPECT_TRUE(Contains(below, strip, 8));
    }

    // Its page-break line: a topic starting page 1 in a view 22 characters
    // wide, with its rule (not dashes) in the page-break colour.
    EditHarness b("int a;\n//* Page Break */\nint b;\n", 20, 0, colours, "break.c", 22);
    const std::uint32_t topic =
        b.Find(PageModel::kPageBreakLine, b.file->ContentsLines(), kTopicBreak);
    const QImage rule = b.Picture()
                            .convertToFormat(QImage::Format_ARGB32)
                            .copy(Cells{b.view()}.Strip(topic, 0, 22));
    EXPECT_TRUE(Contains(shown, rule, 8));
}

} // namespace
} // namespace marlinde
