/*
 * Turns termination signals into a Qt signal. The handler writes one byte to a socket pair; a
 * notifier on the other end wakes the event loop, where ReadSignal empties the socket and emits
 * terminationRequested.
 */
#include "app/termination_signals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>

namespace ostrel::desktop {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// Written by the handler, read on the event loop: a handler may only do async-signal-safe work.
int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    // Nothing to do when the pipe is full: a byte is already waiting.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

void SetHandler(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // The pair is shared by the whole process, so a second object made while one is active
    // installs nothing.
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    // Non-blocking at both ends: a full socket must not stall the handler, nor an empty one the
    // reading loop.
    for (const int fd : signalPipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    notifier_ = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::ReadSignal);
    // Handlers go in last, once the pair and its reader are ready.
    for (const int signal : kSignals) {
        SetHandler(signal, OnSignal);
    }
}

TerminationSignals::~TerminationSignals() {
    if (notifier_ == nullptr) {
        return;
    }
    // Default actions return before the descriptors close, so no later signal writes to a closed
    // one.
    for (const int signal : kSignals) {
        SetHandler(signal, SIG_DFL);
    }
    delete notifier_;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::ReadSignal() {
    char buffer[16];
    // Reads until empty, so three signals waiting together give one emit.
    while (::read(signalPipe[1], buffer, sizeof buffer) > 0) {
    }
    emit terminationRequested();
}

}  // namespace ostrel::desktop
