/*
 * Checks how a window's place is corrected to fit a screen, first as plain geometry over a table
 * of made-up screens, then by moving a real widget on the primary screen. The table cases need no
 * such screens attached, because the areas are passed in.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "windows/screen_fit.h"

namespace ostrel::desktop {
namespace {

// Points are compared as text so that a failure prints readable coordinates.
QString Shown(const QPoint& p) {
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// A window comes whole onto the screen that holds most of it, moved in as little as needed.
TEST(ScreenFit, AWindowLiesWholeOnTheScreenHoldingMostOfIt) {
    // 1920x1200 at scale 1, 2 and 1.5, and beside it a second screen; the panel takes 30 at
    // the top of the first.
    const QList<QRect> one{QRect(0, 30, 1920, 1170)};
    // 1920x1200 and the panel of 30 are halved: the height left is 600 - 15 = 585.
    const QList<QRect> scale2{QRect(0, 15, 960, 585)};
    const QList<QRect> scale15{QRect(0, 20, 1280, 780)};
    const QList<QRect> two{QRect(0, 30, 1920, 1170), QRect(1920, -200, 1280, 1024)};
    const QList<QRect> secondPrimary{QRect(0, 0, 800, 600), QRect(800, 0, 1024, 768)};
    const struct {
        const char* what;
        QList<QRect> areas;
        // This is an index into areas, and it decides the screen when the frame touches none of
        // them.
        qsizetype primary;
        QRect frame;
        // At scale 2 the area ends at x = 960 and y = 600, so a 262x188 frame goes to 960 - 262 =
        // 698 and 600 - 188 = 412. A frame at x = 1850 has 70 columns on the first screen and 192
        // on the second, so it moves to 1920.
        QPoint place;
    } cases[] = {
        {"inside stays", one, 0, {828, 505, 262, 188}, {828, 505}},
        {"saved at scale 1, shown at 2", scale2, 0, {828, 505, 262, 188}, {698, 412}},
        {"saved at scale 1, shown at 1.5", scale15, 0, {1500, 900, 262, 188}, {1018, 612}},
        {"partly off the right and bottom", one, 0, {1800, 1100, 262, 188}, {1658, 1012}},
        {"under the panel", one, 0, {100, 0, 262, 188}, {100, 30}},
        {"off the left and top", one, 0, {-50, -70, 262, 188}, {0, 30}},
        {"larger than the screen", scale2, 0, {300, 200, 1000, 700}, {0, 15}},
        {"on no screen: the primary", two, 0, {9000, 9000, 262, 188}, {1658, 1012}},
        {"on no screen: the primary second", secondPrimary, 1, {-900, 50, 262, 188}, {800, 50}},
        {"most on the second screen", two, 0, {1850, 500, 262, 188}, {1920, 500}},
        {"most on the first screen", two, 0, {1750, 500, 262, 188}, {1658, 500}},
        {"above the second screen's top", two, 0, {2500, -300, 262, 188}, {2500, -200}},
        {"Functions window at scale 2", scale2, 0, {0, 0, 689, 580}, {0, 15}},
        {"Functions window at scale 2 off the right", scale2, 0, {600, 20, 689, 580}, {271, 20}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(FittedPlace(c.frame, c.areas, c.primary)), Shown(c.place)) << c.what;
    }
}

// The windows of the application fit the screens it has.
TEST(ScreenFit, FitOnScreenMovesAWindowInWhole) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(200, 100);
    window.move(area.right() - 50, area.bottom() - 20);
    FitOnScreen(&window);
    EXPECT_TRUE(area.contains(window.frameGeometry()));
    window.move(area.right() - 50, area.top() + 10);
    // The given size counts here instead of the window's own 200x100. QRect::right() is the last
    // column inside, hence the + 1 in the expected place.
    FitOnScreen(&window, QSize(400, 300));
    EXPECT_EQ(window.pos(), QPoint(area.right() + 1 - 400, area.top() + 10));
}

}  // namespace
}  // namespace ostrel::desktop
