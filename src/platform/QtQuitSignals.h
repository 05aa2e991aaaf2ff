#pragma once

#include <QObject>

class QSocketNotifier;

namespace marlinde {

// SIGTERM, SIGHUP and SIGINT end the windows as a close does: the event loop
// quits, so the application's end (saving the active editing window's page
// breaks, releasing the schedule) runs instead of the process just dying. A
// desktop session that ends by signal, or Ctrl+C in the terminal that started
// the program, loses no edit.
class QtQuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QtQuitSignals(QObject* parent = nullptr);
    ~QtQuitSignals() override;

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace marlinde
