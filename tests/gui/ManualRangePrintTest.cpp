#include "OverviewGuiHarness.h"

#include "device/CairoPrinterSource.h"
#include "editing/ZEditFrame.h"
#include "editing/ZEditView.h"
#include "editing/ZPageRangeBar.h"
#include "engine/ZPageIterator.h"
#include "engine/ZSourceFile.h"
#include "overview/ZOverFrame.h"
#include "shell/ZMainFrame.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

namespace marlinde {
namespace {

using test::OverviewHarness;

// What pdfinfo and pdftotext read from a PDF.
int PdfPageCount(const std::string& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)});
    info.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}
std::string PdfText(const std::string& pdf) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf), QStringLiteral("-")});
    text.waitForFinished(30000);
    return text.readAllStandardOutput().toStdString();
}

// A manual range typed into the editing window's bar is what Print prints,
// and what the telltale then records as printed.
TEST(ManualRangePrint, Range2To3PrintsExactlyPages2And3AndRecordsThem) {
    OverviewHarness model;
    test::EnsureApplication();
    // Five pages of ten lines, parted by hard page breaks.
    std::vector<std::pair<int, std::string>> breaks;
    for (int at : {11, 21, 31, 41})
        breaks.emplace_back(at, "//*/");
    model.Write("src/m.c", OverviewHarness::CSource(50, breaks));
    ZMainFrame frame(*model.app);
    ZOverFrame* window = ZOverFrame::Open(frame, *model.app);
    ZOverView& view = *window->view();
    frame.show();
    QApplication::processEvents();
    CairoPrinterSource printer;
    const std::string pdf = model.Path("range.pdf");
    printer.SetPdfOutput(pdf);
    view.SetPrinterSource(&printer);

    ZOverListView& files = *view.fileList();
    ASSERT_EQ(files.lines().Item(0).text, "m.c");
    QTest::mouseDClick(files.viewport(), Qt::LeftButton, {},
                       files.visualRect(files.lines().index(0)).center());
    QApplication::processEvents();
    auto* editing = qobject_cast<ZEditFrame*>(frame.mdiArea()->activeSubWindow());
    ASSERT_NE(editing, nullptr);
    ZSourceFile& file = *editing->view()->file();
    ASSERT_EQ(file.FormatSelection(kAllPages), "1-5 (5)");

    ZPageRangeBar& bar = *editing->pageRangeBar();
    bar.modeButton()->click();
    frame.UpdateCommands();
    EXPECT_FALSE(frame.Action(57607)->isEnabled()); // no pages chosen yet
    // A committed range shows in the file's entry of the schedule list too.
    QTest::keyClicks(bar.editBox(), QStringLiteral("2-4"));
    QTest::keyClick(bar.editBox(), Qt::Key_Return);
    const auto& entry = view.scheduleList()->lines();
    ASSERT_EQ(entry.Item(1).text, "m.c");
    EXPECT_EQ(entry.Item(1).second, "2-4 (3)");
    EXPECT_EQ(entry.Item(1).icon, kManualPages);

    bar.editBox()->setFocus(Qt::TabFocusReason);
    bar.editBox()->selectAll();
    QTest::keyClicks(bar.editBox(), QStringLiteral("2-3"));
    frame.UpdateCommands();
    ASSERT_TRUE(frame.Action(57607)->isEnabled());
    // Print commits the typed range itself.
    frame.Action(57607)->trigger();
    QApplication::processEvents();

    EXPECT_EQ(model.prompts.questions().back().messageId, 1017);
    EXPECT_EQ(model.prompts.questions().back().arg2.find("2"), 0u)
        << model.prompts.questions().back().arg2;
    ASSERT_EQ(PdfPageCount(pdf), 2);
    const std::string text = PdfText(pdf);
    for (int line : {11, 20, 21, 30})
        EXPECT_NE(text.find("v" + std::to_string(line) + " ="), std::string::npos) << line;
    for (int line : {1, 10, 31, 50})
        EXPECT_EQ(text.find("v" + std::to_string(line) + " ="), std::string::npos) << line;

    // Recorded: the pages still to print are the three others, and the bar
    // still shows the manual range.
    EXPECT_TRUE(model.Exists("src/marlinde.tta"));
    EXPECT_EQ(file.FormatSelection(kPagesNeedingPrinting), "1 4-5 (3)");
    EXPECT_EQ(bar.modeButton()->text(), QStringLiteral("Manual"));
    EXPECT_EQ(bar.editBox()->text(), QStringLiteral("2-3 (2)"));
    delete editing;
}

} // namespace
} // namespace marlinde
