#pragma once

#include <QObject>

class QSocketNotifier;

namespace ostrel::desktop {

// Turns the signals that end a process politely (SIGTERM from the session or the system going
// down, SIGHUP, SIGINT) into a Qt signal on the event loop, so that the calculator can still
// write its settings. One instance at a time; the default handlers come back with its end.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False when the handlers could not be installed; the process then ends as it always did.
    bool Installed() const { return notifier_ != nullptr; }

  signals:
    void terminationRequested();

  private:
    void ReadSignal();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ostrel::desktop
