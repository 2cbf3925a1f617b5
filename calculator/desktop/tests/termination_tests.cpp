/*
 * Covers endings that come from outside: a signal must arrive as one terminationRequested in the
 * event loop, and EndProgramNow must save the settings and close without a confirmation.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>

#include "app/termination_signals.h"
#include "program_fixture.h"
#include "windows/main_window.h"

namespace ostrel::desktop {
namespace {

bool HandlerIsDefault(int signal) {
    struct sigaction current {};
    // With a null new action, sigaction only reports the current handler and changes nothing.
    sigaction(signal, nullptr, &current);
    return current.sa_handler == SIG_DFL;
}

TEST(TerminationSignalsTest, EachPoliteEndingSignalReachesTheEventLoop) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        {
            TerminationSignals watcher;
            // Must stop here on failure: raising the signal with its default action would end the
            // test process.
            ASSERT_TRUE(watcher.Installed());
            int received = 0;
            QObject::connect(&watcher, &TerminationSignals::terminationRequested,
                             [&received] { ++received; });
            std::raise(signal);
            QElapsedTimer waited;
            waited.start();
            // Delivery may need the event loop, so events are run until the signal arrives, for
            // about two seconds at most.
            while (received == 0 && waited.elapsed() < 2000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            EXPECT_EQ(received, 1);
        }
        // Checked after the inner block, once the watcher's destructor has run.
        EXPECT_TRUE(HandlerIsDefault(signal));
    }
}

TEST_F(ProgramTest, EndingFromOutsideWritesTheSettingsWithoutAsking) {
    WriteLines(SettingsPath(), {"ConfirmQuit= 1", "Decimals= 4"});
    StartProgram();
    program_->Windows().Main()->move(120, 80);
    program_->EndProgramNow();
    EXPECT_EQ(confirmations_, 0);
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(program_->Windows().Main()->isVisible());
    const std::vector<std::string> lines = ReadLines(SettingsPath());
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "WindowPositionX= 120");
    EXPECT_EQ(lines[6], "Decimals= 4");
    EXPECT_EQ(lines[13], "ConfirmQuit= 1");
}

}  // namespace
}  // namespace ostrel::desktop
