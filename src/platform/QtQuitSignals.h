#pragma once

#include <QObject>

class QSocketNotifier;
class QTimer;

namespace marlinde {

// SIGTERM, SIGHUP and SIGINT end the windows as a close does: the event loop
// quits, so the application's end (saving the active editing window's page
// breaks, releasing the schedule) runs instead of the process just dying. A
// desktop session that ends by signal, or Ctrl+C in the terminal that started
// the program, loses no edit. A signal during a print cancels it as its
// Cancel does (nothing is recorded, the old PDF stays) and the windows close
// once it has unwound; a message box is closed as its close button would.
class QtQuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QtQuitSignals(QObject* parent = nullptr);
    ~QtQuitSignals() override;

private:
    QSocketNotifier* notifier_ = nullptr;
    QTimer* retry_ = nullptr;
};

} // namespace marlinde
