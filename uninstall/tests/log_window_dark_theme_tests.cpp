#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "legibility_check.h"
#include "window/log_window.h"

using namespace ostrel;

namespace {

// Run by scripts/theme/run-under-dark-theme.sh: the removal's log keeps its texts legible and
// whole under a dark desktop theme with a 12-point font.
TEST(LogWindowUnderDarkTheme, IsLegible) {
    ASSERT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100)
        << "not under a dark theme";
    UninstallLogWindow window;
    window.AppendLogLine("----- Preparing to uninstall Ostrel -----");
    window.AppendLogLine("del : /home/user/.local/opt/Ostrel/Ostrel");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(30);
    const QStringList faults = LegibilityFaults(&window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    const QString folder = qEnvironmentVariable("OSTREL_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        SaveWindowPicture(&window, QDir(folder).filePath(QStringLiteral("removal-log-dark.png")));
    }
}

}  // namespace
