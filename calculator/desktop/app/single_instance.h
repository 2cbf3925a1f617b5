#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace ostrel::desktop {

// One calculator per user: a second start asks the running one to show itself and ends. The
// first start claims the calculator with an exclusive lock before anything slow happens, so that
// of any number of starts at the same moment exactly one goes on; the others meet it at a local
// socket in the user's private runtime folder. Only the user's own lock, socket and peers count:
// another user's calculator is never asked, and never obeyed.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    enum class Claim {
        Claimed,     // this process is the calculator and answers later starts
        Shown,       // a running calculator was asked to show itself
        Unanswered,  // a calculator is running but did not answer in time
        Untrusted,   // the lock belongs to someone else: nothing can be agreed on
    };

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's calculator socket, in the private runtime folder (FindRuntimeFolder); empty
    // when there is no such folder or the path is too long for a socket. What the user should
    // hear about that, or about a folder refused on the way, is added to notes.
    static QString DefaultSocketPath(QStringList* notes);

    // Takes the calculator for this process, or asks the one that has it to show itself. A
    // calculator that is still starting is waited for, up to `patience`.
    Claim ClaimOrShowRunning(std::chrono::milliseconds patience = std::chrono::seconds(10));

    // True when a running calculator of the same user answered and was asked to show itself.
    bool AskRunningToShow();

  signals:
    void showRequested();

  private:
    // A start that connected and has not yet sent its whole request.
    struct Client {
        int Fd = -1;
        QSocketNotifier* Notifier = nullptr;
        std::string Received;
        std::chrono::steady_clock::time_point Since;
    };

    bool TryLock();
    bool Listen();
    void AcceptRequests();
    void ReadClient(int fd);
    void DropClient(int fd);
    void DropSlowClients();

    QString socketPath_;
    int lock_ = -1;
    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* sweep_ = nullptr;
    std::vector<Client> clients_;
};

}  // namespace ostrel::desktop
