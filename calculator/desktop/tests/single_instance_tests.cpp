#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

#include "single_instance.h"

namespace ostrel::desktop {
namespace {

TEST(SingleInstanceTest, ASecondStartAsksTheRunningOneToShow) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("calc");
    SingleInstance second(path);
    EXPECT_FALSE(second.AskRunningToShow());  // nobody running yet

    SingleInstance first(path);
    ASSERT_TRUE(first.Listen());
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    EXPECT_TRUE(second.AskRunningToShow());
    EXPECT_TRUE(shown.wait(2000));
    EXPECT_EQ(shown.count(), 1);
}

TEST(SingleInstanceTest, ASocketLeftByACrashIsTakenOver) {
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("calc");
    {
        // A socket file nobody listens on any more.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }
    SingleInstance running(path);
    ASSERT_TRUE(running.Listen());
    QSignalSpy shown(&running, &SingleInstance::showRequested);
    SingleInstance later(path);
    EXPECT_TRUE(later.AskRunningToShow());
    EXPECT_TRUE(shown.wait(2000));
}

}  // namespace
}  // namespace ostrel::desktop
