#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "common/runtime_folder.h"

namespace ostrel::desktop {
namespace {

constexpr char kShowRequest[] = "show\n";
constexpr std::size_t kShowRequestSize = sizeof kShowRequest - 1;
// How often a start that lost the claim looks again for the calculator that won it.
constexpr std::chrono::milliseconds kRetryInterval(20);
// A start sends its request right after connecting; one that has sent nothing by then is
// dropped. Until then it waits on the event loop, never holding the window thread.
constexpr std::chrono::milliseconds kClientPatience(2000);
// Starts waiting at once beyond this are dropped oldest first: a flood of silent connections
// costs a bounded number of descriptors.
constexpr std::size_t kMostWaitingClients = 32;

// Plain local sockets keep the network library, and its start-up cost, out of the program.
bool SocketAddress(const QString& path, sockaddr_un& address) {
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return true;
}

// True when the other end of a connected local socket runs as this process's user.
bool PeerIsSameUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           size == sizeof peer && peer.uid == ::geteuid();
}

// A connection to the calculator listening at path, when it runs as this user.
int ConnectTo(const QString& path) {
    sockaddr_un address;
    if (!SocketAddress(path, address)) {
        return -1;
    }
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return -1;
    }
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        !PeerIsSameUser(socket)) {
        ::close(socket);
        return -1;
    }
    return socket;
}

}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    for (const Client& client : clients_) {
        delete client.Notifier;
        ::close(client.Fd);
    }
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
    // Released last: the next calculator finds no socket of this one left behind.
    if (lock_ >= 0) {
        ::close(lock_);
    }
}

QString SingleInstance::DefaultSocketPath(QStringList* notes) {
    const RuntimeFolder folder = FindRuntimeFolder("ostrel-runtime");
    for (const std::string& note : folder.Notes) {
        notes->append(QFile::decodeName(QByteArray::fromStdString(note)));
    }
    if (folder.Path.empty()) {
        return {};
    }
    const QString path =
        QFile::decodeName(QByteArray::fromStdString((folder.Path / "ostrel-calculator").string()));
    sockaddr_un address;
    if (!SocketAddress(path, address)) {
        notes->append(QStringLiteral("%1 is too long for a local socket (%2 bytes at most)")
                          .arg(path)
                          .arg(sizeof address.sun_path - 1));
        return {};
    }
    return path;
}

SingleInstance::Claim SingleInstance::ClaimOrShowRunning(std::chrono::milliseconds patience) {
    const QByteArray lockPath = QFile::encodeName(socketPath_ + QStringLiteral(".lock"));
    lock_ =
        ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (lock_ < 0) {
        // Without a lock there is nothing to agree on: the socket alone decides, as far as it can.
        if (AskRunningToShow()) {
            return Claim::Shown;
        }
        Listen();
        return Claim::Claimed;
    }
    // A lock that someone else made could be held by them for ever, or be a pipe or a device.
    struct stat info {};
    if (::fstat(lock_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(lock_);
        lock_ = -1;
        return Claim::Untrusted;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (TryLock()) {
            if (!Listen()) {
                std::fprintf(stderr, "Ostrel: later starts cannot reach this calculator at %s\n",
                             QFile::encodeName(socketPath_).constData());
            }
            return Claim::Claimed;
        }
        // The winner listens right after taking the lock; until then its socket is missing or
        // left by an earlier run.
        if (AskRunningToShow()) {
            return Claim::Shown;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return Claim::Unanswered;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

bool SingleInstance::TryLock() {
    int result = 0;
    do {
        result = ::flock(lock_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool SingleInstance::AskRunningToShow() {
    const int socket = ConnectTo(socketPath_);
    if (socket < 0) {
        return false;
    }
    const bool sent = ::send(socket, kShowRequest, kShowRequestSize, MSG_NOSIGNAL) ==
                      static_cast<ssize_t>(kShowRequestSize);
    ::close(socket);
    return sent;
}

bool SingleInstance::Listen() {
    sockaddr_un address;
    if (!SocketAddress(socketPath_, address)) {
        return false;
    }
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0) {
        return false;
    }
    // Only the holder of the lock gets here: a socket file left at the path belongs to a
    // calculator that ended without removing it.
    ::unlink(address.sun_path);
    const mode_t oldMask = ::umask(0077);
    const bool bound =
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(listener_, SOMAXCONN) != 0) {
        ::close(listener_);
        listener_ = -1;
        return false;
    }
    notifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { AcceptRequests(); });
    sweep_ = new QTimer(this);
    sweep_->setInterval(kClientPatience / 2);
    connect(sweep_, &QTimer::timeout, this, &SingleInstance::DropSlowClients);
    return true;
}

void SingleInstance::AcceptRequests() {
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            return;
        }
        // Another user's program may reach the socket where the folder lets it: it is not heard.
        if (!PeerIsSameUser(client)) {
            ::close(client);
            continue;
        }
        if (clients_.size() >= kMostWaitingClients) {
            DropClient(clients_.front().Fd);
        }
        Client waiting;
        waiting.Fd = client;
        waiting.Since = std::chrono::steady_clock::now();
        waiting.Notifier = new QSocketNotifier(client, QSocketNotifier::Read, this);
        connect(waiting.Notifier, &QSocketNotifier::activated, this,
                [this, client] { ReadClient(client); });
        clients_.push_back(std::move(waiting));
        if (!sweep_->isActive()) {
            sweep_->start();  // never restarted: a stream of connections must not put it off
        }
        // The request usually came with the connection: read it now, without waiting.
        ReadClient(client);
    }
}

void SingleInstance::ReadClient(int fd) {
    const auto found = std::find_if(clients_.begin(), clients_.end(),
                                    [fd](const Client& client) { return client.Fd == fd; });
    if (found == clients_.end()) {
        return;
    }
    char buffer[16];
    const ssize_t got =
        ::recv(fd, buffer, std::min(sizeof buffer, kShowRequestSize - found->Received.size()), 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return;  // nothing yet: the event loop calls again when there is
    }
    if (got > 0) {
        found->Received.append(buffer, static_cast<std::size_t>(got));
        if (found->Received.size() < kShowRequestSize) {
            return;
        }
    }
    const bool asked = found->Received == std::string_view(kShowRequest, kShowRequestSize);
    DropClient(fd);
    if (asked) {
        emit showRequested();
    }
}

void SingleInstance::DropClient(int fd) {
    const auto found = std::find_if(clients_.begin(), clients_.end(),
                                    [fd](const Client& client) { return client.Fd == fd; });
    if (found == clients_.end()) {
        return;
    }
    found->Notifier->setEnabled(false);
    found->Notifier->deleteLater();
    ::close(found->Fd);
    clients_.erase(found);
    if (clients_.empty() && sweep_ != nullptr) {
        sweep_->stop();
    }
}

void SingleInstance::DropSlowClients() {
    const auto latest = std::chrono::steady_clock::now() - kClientPatience;
    std::vector<int> slow;
    for (const Client& client : clients_) {
        if (client.Since <= latest) {
            slow.push_back(client.Fd);
        }
    }
    for (const int fd : slow) {
        DropClient(fd);
    }
}

}  // namespace ostrel::desktop
