/*
 * Checks the removal's log window through its public methods: its fixed layout, how the first
 * appended line shows it, and how closing it ends the run. The closed state links these methods:
 * once Close is clicked, ProcessEvents and WaitForFirstStage return false and AppendLogLine no
 * longer shows the window. Each test makes its own window, so none depends on another.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "window/log_window.h"

using namespace ostrel;

namespace {

TEST(UninstallLogWindow, HasTheLogWindowsCaptionAndLayout) {
    UninstallLogWindow window;
    EXPECT_EQ(window.windowTitle(), "Uninstall Log");
    EXPECT_EQ(window.size(), QSize(582, 479));
    // Equal limits keep the window from being resized, so the fixed positions checked below stay
    // right.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.logBox()->geometry(), QRect(2, 2, 577, 425));
    EXPECT_TRUE(window.logBox()->isReadOnly());
    EXPECT_EQ(window.logBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(window.closeButton()->text(), "Close");
    EXPECT_EQ(window.closeButton()->geometry(), QRect(239, 437, 104, 31));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinMaxButtonsHint);
}

TEST(UninstallLogWindow, FirstLineShowsTheWindowAndLinesAccumulate) {
    UninstallLogWindow window;
    EXPECT_FALSE(window.isVisible());
    window.AppendLogLine("----- Preparing to uninstall Ostrel -----");
    EXPECT_TRUE(window.isVisible());
    window.AppendLogLine(" ");
    window.AppendLogLine("del : /opt/Ostrel/Ostrel");
    EXPECT_EQ(window.logBox()->toPlainText(),
              "----- Preparing to uninstall Ostrel -----\n \ndel : /opt/Ostrel/Ostrel");
}

TEST(UninstallLogWindow, CloseEndsTheRemovalAtOnce) {
    UninstallLogWindow window;
    window.AppendLogLine("----- Preparing to uninstall Ostrel -----");
    // The result is true while the window is open; the change to false after the click tells the
    // caller to stop.
    EXPECT_TRUE(window.ProcessEvents());
    QTest::mouseClick(window.closeButton(), Qt::LeftButton);
    EXPECT_TRUE(window.closed());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.ProcessEvents());
    EXPECT_FALSE(window.WaitForFirstStage());
    // Lines that still arrive do not bring the window back.
    window.AppendLogLine("del : x");
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
