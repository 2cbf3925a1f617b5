#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace ostrel::desktop {
namespace {

constexpr char kShowRequest[] = "show\n";
// How often a start that lost the claim looks again for the calculator that won it.
constexpr std::chrono::milliseconds kRetryInterval(20);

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

int ConnectTo(const QString& path) {
    sockaddr_un address;
    if (!SocketAddress(path, address)) {
        return -1;
    }
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return -1;
    }
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

}  // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
    // Released last: the next calculator finds no socket of this one left behind.
    if (lock_ >= 0) {
        ::close(lock_);
    }
}

QString SingleInstance::DefaultSocketPath() {
    // The runtime folder is private to the user (mode 0700); Qt makes one when the session
    // has none.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("ostrel-calculator"));
}

SingleInstance::Claim SingleInstance::ClaimOrShowRunning(std::chrono::milliseconds patience) {
    const QByteArray lockPath = QFile::encodeName(socketPath_ + QStringLiteral(".lock"));
    lock_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0) {
        // Without a lock there is nothing to agree on: the socket alone decides, as far as it can.
        if (AskRunningToShow()) {
            return Claim::Shown;
        }
        Listen();
        return Claim::Claimed;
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
    const bool sent = ::write(socket, kShowRequest, sizeof kShowRequest - 1) ==
                      static_cast<ssize_t>(sizeof kShowRequest - 1);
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
    return true;
}

void SingleInstance::AcceptRequests() {
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            return;
        }
        // The request is a few bytes sent at once; a peer that sends nothing within a moment
        // is simply dropped.
        timeval wait{0, 200000};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char buffer[16] = {};
        const ssize_t got = ::read(client, buffer, sizeof buffer - 1);
        ::close(client);
        if (got > 0 && std::strncmp(buffer, kShowRequest, sizeof kShowRequest - 1) == 0) {
            emit showRequested();
        }
    }
}

}  // namespace ostrel::desktop
