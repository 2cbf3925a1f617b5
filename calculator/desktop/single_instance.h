#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace ostrel::desktop {

// One calculator per user: a second start asks the running one to show itself and ends.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);

    // The name of the user's calculator socket.
    static QString DefaultServerName();

    // True when a running calculator answered and was asked to show itself.
    bool AskRunningToShow(int timeoutMs = 500);
    // Starts answering later starts; false when the name cannot be taken.
    bool Listen();

  signals:
    void showRequested();

  private:
    QString serverName_;
    QLocalServer* server_ = nullptr;
};

}  // namespace ostrel::desktop
