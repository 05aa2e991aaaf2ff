#pragma once

#include "OverviewGuiHarness.h"
#include "editing/EditCommandIds.h"
#include "editing/ZEditFrame.h"
#include "editing/ZEditView.h"
#include "engine/PageModel.h"
#include "engine/ZSourceFile.h"
#include "overview/ZOverFrame.h"
#include "shell/ZMainFrame.h"

#include <QMdiArea>
#include <QStatusBar>

#include <string>

namespace marlinde::test {

// The program's windows as the soft-page walk meets them: the main frame
// with the overview of the run, and three scheduled files in two
// directories (lib before src in schedule order): lib/a.c with soft page
// breaks before source lines 64 and 127 (63 lines a page), lib/b.c with
// none, src/c.c with one before line 64.
struct SoftPageWindows {
    OverviewHarness model;
    std::unique_ptr<ZMainFrame> frame;
    ZOverFrame* overview = nullptr;

    SoftPageWindows() {
        EnsureApplication();
        model.Dir("lib");
        model.Write("lib/a.c", OverviewHarness::CSource(150));
        model.Write("lib/b.c", OverviewHarness::CSource(10));
        model.Write("src/c.c", OverviewHarness::CSource(70));
        frame = std::make_unique<ZMainFrame>(*model.app);
        frame->resize(900, 640);
        overview = ZOverFrame::Open(*frame, *model.app);
        frame->show();
        QApplication::setActiveWindow(frame.get());
        for (const char* path : {"src/c.c", "lib/b.c", "lib/a.c"}) {
            const std::string p = path;
            model.current->Set(model.Path(p.substr(0, p.find('/'))));
            EXPECT_EQ(overview->model()->ScheduleFile(model.Entry(p.substr(p.find('/') + 1))),
                      ScheduleResult::Scheduled);
        }
        overview->view()->Refresh();
        QApplication::processEvents();
    }
    ~SoftPageWindows() {
        // The editing windows go before the files they show.
        for (QMdiSubWindow* w : frame->mdiArea()->subWindowList())
            if (qobject_cast<ZEditFrame*>(w))
                delete w;
        frame.reset();
    }

    ZScheduledFile* File(const std::string& name) const {
        for (const auto& dir : overview->model()->schedule().Directories())
            for (const auto& f : dir->files)
                if (f->entry.Text() == name)
                    return f.get();
        ADD_FAILURE() << "not scheduled: " << name;
        return nullptr;
    }
    ZEditFrame* Active() const {
        return qobject_cast<ZEditFrame*>(frame->mdiArea()->activeSubWindow());
    }
    bool OverviewActive() const { return frame->mdiArea()->activeSubWindow() == overview; }
    // The active window's file and the source line below its top line (the
    // soft page break's page-break line when the walk scrolled there).
    std::string Where() const {
        ZEditFrame* w = Active();
        if (w == nullptr)
            return OverviewActive() ? "overview" : "?";
        ZSourceFile& f = *w->view()->file();
        const std::uint32_t top = w->view()->topLine();
        f.SeekDisplayLine(top);
        const bool soft =
            f.Pages().LineState() == PageModel::kPageBreakLine && f.PageBreakKind() == 0;
        return f.Name() + (soft ? " soft " : " top ") + std::to_string(f.SourceLineNumber(top + 1));
    }
    // The frame's command as the tool bar and the menus run it.
    bool Enabled(int id) const {
        frame->UpdateCommands();
        return frame->Action(id)->isEnabled();
    }
    void Run(int id) const {
        frame->UpdateCommands();
        frame->Action(id)->trigger();
        QApplication::processEvents();
    }
    QString StatusText() const { return frame->statusBar()->currentMessage(); }
};

} // namespace marlinde::test
