#pragma once

#include "../unit/app/TempDir.h"
#include "app/ScriptedPrompts.h"
#include "session/ZApp.h"
#include "shell/ZMainFrame.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace marlinde::test {

// The one QApplication of a GUI test process.
inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "marlinde_gui_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

// A fresh application object over a temporary profile, with scripted prompts,
// and its main frame, for one test.
struct FrameFixture {
    TempDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<ZApp> app;
    std::unique_ptr<ZMainFrame> frame;

    // `profile`: the profile file's text before the start, when given.
    explicit FrameFixture(const std::string& profile = {}) {
        EnsureApplication();
        if (!profile.empty())
            WriteFile(dir.File("MARLINDE.INI"), profile);
        app = std::make_unique<ZApp>(dir.File("MARLINDE.INI"), prompts, [](int) {});
        app->Start();
        frame = std::make_unique<ZMainFrame>(*app);
    }
};

// Runs `act` on the next modal window once it shows (a message box, a dialog
// run with exec()), for the code under test that waits for it.
inline void WhenModalShows(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

} // namespace marlinde::test
