/*
 * Lets a starting calculator reach one already running through a named local socket.
 * AskRunningToShow has to come first, and Listen only after it returned false, because Listen
 * removes whatever socket blocks the name. Once listening, each connection is watched for the show
 * request, which is passed on as the showRequested signal.
 */
#include "single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace ostrel::desktop {
namespace {
const QByteArray kShowRequest = QByteArrayLiteral("show\n");
}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)) {}

QString SingleInstance::DefaultServerName() {
    // The runtime folder is private to the user; without one, a name with the user's id.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        return QDir(runtime).filePath(QStringLiteral("ostrel-calculator"));
    }
    return QStringLiteral("ostrel-calculator-%1").arg(qEnvironmentVariable("USER"));
}

bool SingleInstance::AskRunningToShow(int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    // No server, a refused connection and a timeout all count as nobody running.
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kShowRequest);
    // The socket lives only for this call, so the request must be written out before it is
    // destroyed.
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen() {
    server_ = new QLocalServer(this);
    // Has to be set before listen, which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName_)) {
        // A socket left by a calculator that crashed: nobody answered, so it can go.
        QLocalServer::removeServer(serverName_);
        if (!server_->listen(serverName_)) {
            return false;
        }
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // The server is the socket's parent and would otherwise keep it until its own end;
            // this frees it once the other side has gone.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(kShowRequest)) {
                    emit showRequested();
                }
            });
        }
    });
    return true;
}

}  // namespace ostrel::desktop
