#pragma once

#include <QObject>
#include <QString>
#include <chrono>

class QSocketNotifier;

namespace ostrel::desktop {

// One calculator per user: a second start asks the running one to show itself and ends. The
// first start claims the calculator with an exclusive lock before anything slow happens, so that
// of any number of starts at the same moment exactly one goes on; the others meet it at a local
// socket in the user's private runtime folder.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    enum class Claim {
        Claimed,     // this process is the calculator and answers later starts
        Shown,       // a running calculator was asked to show itself
        Unanswered,  // a calculator is running but did not answer in time
    };

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's calculator socket.
    static QString DefaultSocketPath();

    // Takes the calculator for this process, or asks the one that has it to show itself. A
    // calculator that is still starting is waited for, up to `patience`.
    Claim ClaimOrShowRunning(std::chrono::milliseconds patience = std::chrono::seconds(10));

    // True when a running calculator answered and was asked to show itself.
    bool AskRunningToShow();

  signals:
    void showRequested();

  private:
    bool TryLock();
    bool Listen();
    void AcceptRequests();

    QString socketPath_;
    int lock_ = -1;
    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ostrel::desktop
