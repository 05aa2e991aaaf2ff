#pragma once

#include "../unit/engine/ScanTestSupport.h"
#include "FrameTestSupport.h"
#include "app/ScriptedPrompts.h"
#include "editing/EditCommandIds.h"
#include "editing/EditWindowHost.h"
#include "editing/ZEditFrame.h"
#include "editing/ZEditView.h"
#include "editing/ZPageRangeBar.h"
#include "editing/ZTitleBar.h"
#include "engine/PageModel.h"
#include "engine/ZSourceFile.h"
#include "overview/ZOverFrame.h"
#include "session/ZApp.h"
#include "shell/MainFrameEditHost.h"
#include "shell/ZFrameChild.h"
#include "shell/ZMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace marlinde::test {

// A C source with a topic, a hard page break, a group topic and, at 20
// lines a page, a soft page break in its last topic.
inline std::string TopicsSource() {
    std::string s = "/* demo.c - a small program */\n"
                    "#include <stdio.h>\n"
                    "\n"
                    "//* Alpha */\n"
                    "static int alpha(void)\n"
                    "{\n"
                    "    return 1; /* one */\n"
                    "}\n"
                    "//*/\n"
                    "static int beta = 2;\n"
                    "//! Group */\n"
                    "int main(void)\n"
                    "{\n";
    for (int i = 1; i <= 30; ++i)
        s += "    printf(\"%d\\n\", " + std::to_string(i) + ");\n";
    s += "    return alpha() + beta;\n}\n";
    return s;
}

// Display line n brought to the top of the view, clicked and Insert pressed,
// as a user starts a page break there: the title edit is open then.
inline void InsertBreakAt(ZEditView& view, std::uint32_t n) {
    view.ScrollTo(n);
    const QPoint at(view.characterWidth() * 3, view.textRect().top() + view.lineHeight() / 2);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(view.selectedLine(), n);
    QTest::keyClick(&view, Qt::Key_Insert);
    ASSERT_TRUE(view.editing());
}

// The editing windows' host in the main frame, noting what it was told.
struct RecordingHost : MainFrameEditHost {
    using MainFrameEditHost::MainFrameEditHost;
    std::string description;
    void ShowDescription(const std::string& text) override {
        description = text;
        MainFrameEditHost::ShowDescription(text);
    }
};

// A stand-in for the directory overview among the main frame's windows.
struct OverviewStandIn : QLabel, ZFrameChild {
    OverviewStandIn() : QLabel(QStringLiteral("overview")) {}
    bool IsOverview() const override { return true; }
};

// An application over a private profile and directory with its main frame,
// an overview window and one C file shown in its editing window.
struct EditHarness {
    TempDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<ZApp> app;
    std::unique_ptr<ZMainFrame> mainFrame;
    QMdiSubWindow* overview = nullptr;
    std::unique_ptr<RecordingHost> hostPtr;
    std::unique_ptr<ZSourceFile> file;
    QPointer<ZEditFrame> frame;

    explicit EditHarness(const std::string& text = TopicsSource(), int linesPerPage = 20,
                         std::uint8_t languageOptions = 0, const std::string& options = {},
                         const std::string& name = "demo.c", int lineWidth = 60,
                         bool functionPickup = false) {
        EnsureApplication();
        std::ofstream(dir.File("MARLINDE.INI")) << "[Options]\n" << options;
        app = std::make_unique<ZApp>(dir.File("MARLINDE.INI"), prompts, [](int) {});
        app->Start();
        mainFrame = std::make_unique<ZMainFrame>(*app);
        mainFrame->resize(900, 640);
        auto* stand = new OverviewStandIn;
        overview = mainFrame->AddChild(stand, stand);
        overview->resize(200, 100);
        mainFrame->show();
        QApplication::setActiveWindow(mainFrame.get());
        hostPtr = std::make_unique<RecordingHost>(*mainFrame);
        std::ofstream(dir.File(name), std::ios::binary) << text;
        ExtensionAttributes attributes = MakeAttributes(2, lineWidth, languageOptions);
        attributes.setLinesPerPage(linesPerPage);
        attributes.setFunctionPickup(functionPickup);
        file = std::make_unique<ZSourceFile>(app->pagination(), dir.path(), name, attributes);
        file->Paginate();
        EXPECT_EQ(file->PaginationStatus(), PaginationResult::Paginated);
        EXPECT_EQ(OpenFileDisplay(*app, *file, 0, hostPtr.get()), 0);
        frame = EditFrameOf(*file);
        frame->resize(720, 480);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    ~EditHarness() {
        delete frame.data();
        file.reset();
        hostPtr.reset();
        mainFrame.reset();
        app.reset();
    }

    RecordingHost& host() { return *hostPtr; }
    QMdiArea& area() const { return *mainFrame->mdiArea(); }
    // Another window becomes active, as a click on the overview does.
    void ActivateOverview() { area().setActiveSubWindow(overview); }
    void ActivateEditWindow() { area().setActiveSubWindow(frame); }

    ZEditView& view() const { return *frame->view(); }
    QWidget* viewport() const { return view().viewport(); }
    QLineEdit& titleEdit() const { return *frame->titleBar()->editBox(); }
    // The window's own action, or the main frame's for the ids it has.
    QAction& action(int id) const {
        if (QAction* own = frame->action(id))
            return *own;
        mainFrame->UpdateCommands();
        return *mainFrame->Action(id);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = frame->titleBar()->isVisible() ? static_cast<QWidget*>(&titleEdit())
                                                         : static_cast<QWidget*>(&view());
        QTest::keyClick(target, key, modifiers);
    }
    // The centre of display line n's strip (which must be on the screen).
    QPoint PointOf(std::uint32_t n, int column = 2) const {
        const ZEditView& v = view();
        return QPoint(v.textRect().left() + column * v.characterWidth() + v.characterWidth() / 2,
                      v.textRect().top() + static_cast<int>(n - v.topLine()) * v.lineHeight() +
                          v.lineHeight() / 2);
    }
    // Brings a line of the file into view (clicks need it on the screen).
    void Show(std::uint32_t n) {
        ZEditView& v = view();
        if (n <= v.lastLine() && (n < v.topLine() || n - v.topLine() >= v.linesPerScreen()))
            v.ScrollTo(n);
    }
    void Click(std::uint32_t n, int column = 2) {
        Show(n);
        QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, PointOf(n, column));
    }
    // A double click as Qt delivers it: press, release, press, double click,
    // release, the second press within the double-click time of the first.
    void DoubleClick(std::uint32_t n, int column = 2) {
        Show(n);
        const QPointF at = PointOf(n, column);
        clock_ += 10000;
        const std::pair<QEvent::Type, int> events[] = {{QEvent::MouseButtonPress, 0},
                                                       {QEvent::MouseButtonRelease, 1},
                                                       {QEvent::MouseButtonPress, 2},
                                                       {QEvent::MouseButtonDblClick, 2},
                                                       {QEvent::MouseButtonRelease, 3}};
        for (const auto& [type, time] : events) {
            const bool up = type == QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, viewport()->mapToGlobal(at), Qt::LeftButton,
                              up ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            event.setTimestamp(clock_ + static_cast<quint64>(time));
            QApplication::sendEvent(viewport(), &event);
        }
    }
    quint64 clock_ = 1'000'000'000; // far from the times QTest gives its events
    void TypeTitle(const QString& title) {
        titleEdit().clear();
        QTest::keyClicks(&titleEdit(), title);
    }

    // The first display line in `state` at or after `from` (page-break lines
    // with the kind of their page break when `kind` >= 0).
    std::uint32_t Find(int state, std::uint32_t from = 0, int kind = -1) const {
        for (std::uint32_t n = from; n < file->TotalDisplayLines(); ++n) {
            file->SeekDisplayLine(n);
            if (file->Pages().LineState() == state && (kind < 0 || file->PageBreakKind() == kind))
                return n;
        }
        ADD_FAILURE() << "no display line in state " << state;
        return 0;
    }
    // The first line after the contents whose text holds `text`.
    std::uint32_t LineWith(const std::string& text) const {
        for (std::uint32_t n = file->ContentsLines(); n < file->TotalDisplayLines(); ++n)
            if (Text(n).find(text) != std::string::npos)
                return n;
        ADD_FAILURE() << "no line with " << text;
        return 0;
    }
    // The text of display line n, segments joined.
    std::string Text(std::uint32_t n) const {
        file->SeekDisplayLine(n);
        file->RestartSegments();
        std::string all, segment;
        file->NextDisplaySegment(segment);
        while (!segment.empty()) {
            all += segment;
            file->NextDisplaySegment(segment);
        }
        return all;
    }
    std::string Source() const { return ReadFile(file->Path()); }
    QImage Picture() const { return viewport()->grab().toImage(); }
    // Messages shown so far, in order.
    std::vector<int> Messages() const {
        std::vector<int> ids;
        for (const auto& q : prompts.questions())
            ids.push_back(q.messageId);
        return ids;
    }
};

// The main frame over a copy of the samples (and a directory "other" holding
// a copy of stack.cpp), with the overview open, shown and active: where the
// journeys through both windows start.
struct FrameOverSamples {
    TempDir dir;
    std::string samples = dir.File("samples");
    std::string other = dir.File("other");
    ScriptedPrompts prompts;
    std::unique_ptr<ZApp> app;
    std::unique_ptr<ZMainFrame> frame;
    ZOverFrame* overview = nullptr;

    explicit FrameOverSamples(int width = 900, int height = 700) {
        std::filesystem::copy(MARLINDE_SAMPLES, samples, std::filesystem::copy_options::recursive);
        std::filesystem::create_directory(other);
        std::filesystem::copy_file(samples + "/stack.cpp", other + "/stack.cpp");
        EnsureApplication();
        app = std::make_unique<ZApp>(dir.File("MARLINDE.INI"), prompts, [](int) {});
        app->Start();
        frame = std::make_unique<ZMainFrame>(*app);
        frame->resize(width, height);
        overview = ZOverFrame::Open(*frame, *app);
        frame->show();
        QApplication::setActiveWindow(frame.get());
    }
    bool Exposed() { return QTest::qWaitForWindowExposed(frame.get()); }
};

} // namespace marlinde::test
