#include "platform/QtQuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace marlinde {

namespace {

// The write end is all a signal handler may touch.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(signalPipe[0], &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

} // namespace

QtQuitSignals::QtQuitSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
        }
        QCoreApplication::quit();
        // A window that cannot close yet refuses the quit: the print's
        // progress takes the close as its Cancel and stays until the print
        // has unwound. The quit is asked again until the loop really ends.
        if (!retry_->isActive())
            retry_->start();
    });
    retry_ = new QTimer(this);
    retry_->setInterval(50);
    connect(retry_, &QTimer::timeout, this, [] { QCoreApplication::quit(); });
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, retry_, &QTimer::stop);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

QtQuitSignals::~QtQuitSignals() {
    // Handlers go first, so that no signal writes to a closed descriptor.
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
    delete notifier_;
    notifier_ = nullptr;
    for (int& fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

} // namespace marlinde
