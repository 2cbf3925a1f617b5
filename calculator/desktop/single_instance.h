#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace ostrel::desktop {

// One calculator per user: a second start asks the running one to show itself and ends. The
// two meet at a local socket in the user's private runtime folder.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's calculator socket.
    static QString DefaultSocketPath();

    // True when a running calculator answered and was asked to show itself.
    bool AskRunningToShow();
    // Starts answering later starts; false when the socket cannot be made.
    bool Listen();

  signals:
    void showRequested();

  private:
    void AcceptRequests();

    QString socketPath_;
    int listener_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ostrel::desktop
