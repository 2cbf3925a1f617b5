/*
 * Exercises the start-up handshake of SingleInstance with real lock files and Unix sockets in a
 * temporary folder. Several instances share one path inside a single process and thread: the first
 * claims the path, later ones ask it to show, and the request surfaces as showRequested once the
 * event loop runs. That is why the tests attach a QSignalSpy and then wait, rather than checking
 * the count at once. Some tests play the other side by hand, with a raw lock, a dead socket file
 * or clients that send nothing.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <memory>
#include <vector>

#include "app/single_instance.h"
#include "test_folder.h"

namespace ostrel::desktop {
namespace {

using Claim = SingleInstance::Claim;
using std::chrono::milliseconds;

// Counts the entries of /proc/self/fd, so it needs a system with that folder, as Linux has. The
// process holds descriptors of its own, so a count means something only when compared with another
// one.
int OpenDescriptors() {
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size());
}

TEST(SingleInstanceTest, ASecondStartAsksTheRunningOneToShow) {
    const TestFolder folder;
    const QString path = QString::fromStdString(folder.FilePath("calc"));
    SingleInstance first(path);
    ASSERT_EQ(first.ClaimOrShowRunning(), Claim::Claimed);
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    SingleInstance second(path);
    EXPECT_EQ(second.ClaimOrShowRunning(), Claim::Shown);
    // wait() is true only for a signal that arrives during the wait, so the request must still be
    // pending here and not yet delivered by the second start's call.
    EXPECT_TRUE(shown.wait(2000));
    EXPECT_EQ(shown.count(), 1);
}

TEST(SingleInstanceTest, OfManyStartsExactlyOneClaimsAndTheOthersShowIt) {
    const TestFolder folder;
    const QString path = QString::fromStdString(folder.FilePath("calc"));
    // All starts stay alive to the end of the test. If the winner were destroyed inside the loop,
    // a later start could claim the path as well.
    std::vector<std::unique_ptr<SingleInstance>> starts;
    int claimed = 0;
    int shownCount = 0;
    SingleInstance* winner = nullptr;
    for (int i = 0; i < 8; ++i) {
        starts.push_back(std::make_unique<SingleInstance>(path));
        const Claim claim = starts.back()->ClaimOrShowRunning(milliseconds(500));
        // Claimed and Shown are counted apart, so a start that ends Unanswered makes the two sums
        // fall short of 8.
        claimed += claim == Claim::Claimed ? 1 : 0;
        shownCount += claim == Claim::Shown ? 1 : 0;
        if (claim == Claim::Claimed) {
            winner = starts.back().get();
        }
    }
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(shownCount, 7);
    ASSERT_NE(winner, nullptr);
    // The spy comes after all the requests and still has to see seven signals: they wait for the
    // event loop, which first runs in the next line.
    QSignalSpy shown(winner, &SingleInstance::showRequested);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() == 7; }, 2000));
}

TEST(SingleInstanceTest, AStartWaitsForTheWinnerThatIsNotListeningYet) {
    const TestFolder folder;
    const QString path = QString::fromStdString(folder.FilePath("calc"));
    // The lock is taken by a start that has not made its socket yet.
    const int lock = ::open(QFile::encodeName(path + ".lock").constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    // flock ties the lock to this open file description, so it also shuts out another open of the
    // same file within this process.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    SingleInstance waiting(path);
    EXPECT_EQ(waiting.ClaimOrShowRunning(milliseconds(200)), Claim::Unanswered);
    // Once the winner ends, the next start takes over.
    ::close(lock);
    // The waiting start is still alive here, so one that gave up must not keep the lock for
    // itself.
    SingleInstance next(path);
    EXPECT_EQ(next.ClaimOrShowRunning(milliseconds(200)), Claim::Claimed);
}

TEST(SingleInstanceTest, ASocketLeftByACrashIsTakenOver) {
    const TestFolder folder;
    const QString path = QString::fromStdString(folder.FilePath("calc"));
    {
        // A socket file nobody listens on any more.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        // bind creates the socket file and close leaves it in place, so the path exists while a
        // connection to it is refused.
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }
    SingleInstance running(path);
    ASSERT_EQ(running.ClaimOrShowRunning(milliseconds(200)), Claim::Claimed);
    QSignalSpy shown(&running, &SingleInstance::showRequested);
    // A second start that gets an answer proves that the leftover file was replaced by a socket
    // that listens.
    SingleInstance later(path);
    EXPECT_EQ(later.ClaimOrShowRunning(milliseconds(200)), Claim::Shown);
    EXPECT_TRUE(shown.wait(2000));
}

// The caller owns the returned descriptor and closes it. A connection to a listening socket
// completes in its queue before it is accepted, so this works without running the event loop.
int ConnectSilently(const QString& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    EXPECT_EQ(::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return socket;
}

// Connections that send nothing wait on the event loop: the window thread goes on at once with
// what comes next, here a real start's request.
TEST(SingleInstanceTest, ConnectionsThatSendNothingNeverHoldTheWindowThread) {
    const TestFolder folder;
    const QString path = QString::fromStdString(folder.FilePath("calc"));
    SingleInstance running(path);
    ASSERT_EQ(running.ClaimOrShowRunning(), Claim::Claimed);
    QSignalSpy shown(&running, &SingleInstance::showRequested);
    QElapsedTimer waited;
    waited.start();
    std::vector<int> silent;
    for (int i = 0; i < 20; ++i) {
        silent.push_back(ConnectSilently(path));
    }
    QTest::qWait(20);  // the silent ones are accepted first
    SingleInstance later(path);
    EXPECT_EQ(later.ClaimOrShowRunning(milliseconds(200)), Claim::Shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() == 1; }, 1000));
    // The time covers all 20 silent connections: a wait of only 50 ms on each would already use up
    // the 1000 ms.
    EXPECT_LT(waited.elapsed(), 1000) << "the silent connections held the window thread";
    // One that sends its request in pieces is heard all the same.
    const int slow = ConnectSilently(path);
    // The request is the line "show" with its newline, split here into 2 and 3 bytes; the wait in
    // between lets the event loop meet the first part alone. With MSG_NOSIGNAL a closed peer gives
    // a failed send instead of a signal that ends the test process.
    ASSERT_EQ(::send(slow, "sh", 2, MSG_NOSIGNAL), 2);
    QTest::qWait(50);
    EXPECT_EQ(::send(slow, "ow\n", 3, MSG_NOSIGNAL), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.count() == 2; }, 1000));
    for (const int socket : silent) {
        ::close(socket);
    }
    ::close(slow);
}

TEST(SingleInstanceTest, StartsThatShowTheRunningOneLeaveNoDescriptorOpen) {
    const TestFolder folder;
    const QString path = QString::fromStdString(folder.FilePath("calc"));
    SingleInstance running(path);
    ASSERT_EQ(running.ClaimOrShowRunning(), Claim::Claimed);
    // Taken after the claim, so whatever the running instance holds for it is in both counts.
    const int before = OpenDescriptors();
    for (int i = 0; i < 20; ++i) {
        // Each start is destroyed at the end of its pass, so the later count finds only what it
        // failed to close.
        SingleInstance later(path);
        EXPECT_EQ(later.ClaimOrShowRunning(milliseconds(200)), Claim::Shown);
    }
    QTest::qWait(50);  // the running one accepts and closes each request
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace ostrel::desktop
